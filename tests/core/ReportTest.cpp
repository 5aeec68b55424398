/*
 * Tests the JSON snapshot of a running scene, the command line parser, and the built program run
 * headless. The first two call the engine in-process. The headless tests start the executable
 * through a shell and judge it by its exit code, its printed output and the report files it
 * writes, using temporary directories named after the process id so that parallel runs keep apart.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Report.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Args.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Carries one field of each kind the snapshot test covers: enum, float, bool, string, nested
// struct, reference and colour. The fields appear in the JSON in the order describe() registers
// them, so reordering them there changes the expected text.
class Gauge : public Behaviour {
 public:
  // The report writes the number and not the name, so simple appears as 1.
  enum class Mode { simple = 1, touch = 2 };
  // Having its own describe() lets the snapshot flatten it into dotted names such as
  // "bikeSetting.maxWheelie".
  struct Settings {
    float maxWheelie = 40;
    std::vector<float> gears{-10, 9, 6};
    static void describe(Describer<Settings>& d) {
      d.field("maxWheelie", &Settings::maxWheelie);
      d.field("gears", &Settings::gears);
    }
  };
  Mode controlMode = Mode::simple;
  float speed = 12.1f;  // not exact in binary: written as the float it is
  bool crash = false;
  std::string label = "فارسی \"quoted\"";
  Settings bikeSetting;
  Handle<Transform> target;
  Color tint{1, 0.5f, 0, 1};
  static void describe(Describer<Gauge>& d) {
    d.field("controlMode", &Gauge::controlMode);
    d.field("speed", &Gauge::speed);
    d.field("crash", &Gauge::crash);
    d.field("label", &Gauge::label);
    d.field("bikeSetting", &Gauge::bikeSetting);
    d.field("target", &Gauge::target);
    d.field("tint", &Gauge::tint);
  }
};

// Returns the exit code, a colon and the output, for example "2:" followed by an error message.
// Stderr is merged in so that error texts can be searched. The arguments reach the shell unquoted,
// so paths in them must not contain spaces.
std::string run(const std::string& args) {
  std::string cmd = std::string(DASTROVA_EXE) + " " + args + " 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = ::pclose(p);
  return std::to_string(WEXITSTATUS(status)) + ":" + out;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Report, WritesDescribedFieldsWithReferencesByName) {
  Runtime rt(RuntimeOptions::quiet());
  rt.loadSceneNow("t", [](Scene& s) {
    SceneObject& bike = s.createObject("Moto1");
    bike.transform().setPosition(Vec3(1, 2, 3));
    bike.transform().setRotation(euler(0, -90, 0));
    bike.addComponent<Gauge>().target = &s.createObject("Seat").transform();
    s.createObject("Seat", &bike.transform());  // found by its path, past the other "Seat"
  });
  // The snapshot reports 0.33333334 for this half-second frame: the step is capped at a third of a
  // second.
  rt.frame(0.5);
  rt.prefs().setInt("Lang", 1);
  rt.prefs().setString("GarageMoto1BodyColor", "#ff0000");
  JsonWriter w(false);
  writeSnapshot(w, rt, {"Moto1", "Ghost", "Moto1/Seat", "Moto1/Tank"});
  // Names that match no object are written as null instead of being left out. The child Seat has
  // no pose of its own set, yet shows its parent's, so poses are in world space, and -90 degrees
  // reads as 270. Preferences come out sorted by key, not in the order they were set.
  EXPECT_EQ(w.str(),
            "{\"frame\":1,\"time\":0.33333334,\"levelTime\":0.33333334,\"scene\":\"t\",\"objects\":{\"Moto1\":{"
            "\"active\":true,\"position\":[1,2,3],"
            "\"rotation\":[0,270,0],\"components\":{\"Gauge\":{\"enabled\":true,\"controlMode\":1,\"speed\":12.1,"
            "\"crash\":false,\"label\":\"فارسی \\\"quoted\\\"\",\"bikeSetting.maxWheelie\":40,"
            "\"bikeSetting.gears\":[-10,9,6],\"target\":\"Seat\",\"tint\":[1,0.5,0,1]}}},\"Ghost\":null,"
            "\"Moto1/Seat\":{\"active\":true,\"position\":[1,2,3],\"rotation\":[0,270,0],\"components\":{}},"
            "\"Moto1/Tank\":null},"
            "\"prefs\":{\"GarageMoto1BodyColor\":\"#ff0000\",\"Lang\":1}}");
}

TEST(Args, GoodAndBadCommandLines) {
  auto ok = parseArgs({"--headless", "--frames", "600", "--dt", "0.02", "--inspect", "Moto1,Moto2", "--seed", "7"});
  EXPECT_EQ(ok.error, "");
  EXPECT_TRUE(ok.options.headless);
  EXPECT_EQ(ok.options.frames, 600);
  EXPECT_EQ(ok.options.inspect, (std::vector<std::string>{"Moto1", "Moto2"}));
  EXPECT_EQ(ok.options.seed, 7u);
  // "nan" is listed because it can parse as a float and still has to fail the range check.
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--frames", "many"}, "--frames needs a whole number of frames, got \"many\""},
      {{"--frames"}, "missing value for --frames"},
      {{"--dt", "0"}, "--dt needs seconds between 0 and 1, got \"0\""},
      {{"--dt", "nan"}, "--dt needs seconds between 0 and 1, got \"nan\""},
      {{"--fly"}, "unknown option --fly"},
      {{"--report-every", "-1"}, "--report-every needs a positive number of seconds, got \"-1\""},
  };
  for (auto& [args, error] : bad) EXPECT_EQ(parseArgs(args).error, error);
}

TEST(HeadlessRun, SameArgumentsGiveByteIdenticalReports) {
  fs::path dir = fs::temp_directory_path() / ("dastrova-report-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << "0 key W down\n1 key W up\n";
  std::string common = "--headless --frames 120 --inspect Spawn --report-every 0.5 --script " +
                       (dir / "s.txt").string() + " --data-dir " + (dir / "data").string();
  EXPECT_EQ(run(common + " --report " + (dir / "a.json").string()).substr(0, 2), "0:");
  EXPECT_EQ(run(common + " --report " + (dir / "b.json").string()).substr(0, 2), "0:");
  std::string a = readAll(dir / "a.json");
  // Equality alone would also hold if neither report existed, since readAll() then gives two empty
  // strings. The search for frame 120 shows that the run got to its end.
  EXPECT_EQ(a, readAll(dir / "b.json"));
  EXPECT_EQ(a.front(), '[');
  EXPECT_NE(a.find("\"frame\": 120"), std::string::npos);
}

TEST(HeadlessRun, BadInputsExitWithCodeTwo) {
  fs::path dir = fs::temp_directory_path() / ("dastrova-bad-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "bad.txt") << "0 key W down\n0.5 wiggle\n";
  std::string r = run("--headless --frames 1 --script " + (dir / "bad.txt").string());
  EXPECT_EQ(r.substr(0, 2), "2:");
  EXPECT_NE(r.find("line 2: incomplete event"), std::string::npos);
  r = run("--headless --scene Atlantis");
  EXPECT_EQ(r.substr(0, 2), "2:");
  EXPECT_NE(r.find("known scenes: Hub"), std::string::npos);
  EXPECT_EQ(run("--headless --frames -3").substr(0, 2), "2:");
}
