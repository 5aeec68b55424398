// The executable's reliability paths: bad input refused before the run starts, the seeded
// monkey, and recorded sessions that replay exactly (or say where they stop doing so).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
  int code;
  std::string output;
};

Result run(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=offscreen") {
  std::string cmd = "env " + env + " " + DASTROVA_EXE + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lines that carry this word as their event kind.
std::vector<std::string> linesOf(const std::string& text, const std::string& kind) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (l.find(" " + kind + " ") != std::string::npos) out.push_back(l);
  return out;
}

class Session : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("dastrova-session-" + std::to_string(::getpid()));
  Session() {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Session() override { fs::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  // Each run starts from no preferences, as a new player does.
  std::string data(const std::string& run) const { return " --data-dir " + path("data-" + run); }
};

struct Refusal {
  const char* name;
  std::string args;    // {dir} stands for the test's directory
  std::string script;  // written to {dir}/s.txt when not empty
  std::string says;
};

std::string caseName(const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; }

class Refused : public Session, public ::testing::WithParamInterface<Refusal> {};

}  // namespace

// Each is refused with exit code 2 and one line before anything runs: no report, no data.
TEST_P(Refused, BeforeTheRunStarts) {
  const Refusal& c = GetParam();
  if (!c.script.empty()) std::ofstream(dir / "s.txt") << c.script;
  std::string args = c.args;
  for (size_t at; (at = args.find("{dir}")) != std::string::npos;) args.replace(at, 5, dir.string());
  Result r = run("--headless --frames 30 --report " + path("r.json") + " " + args);
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_FALSE(fs::exists(dir / "r.json"));
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, Refused,
    ::testing::Values(
        Refusal{"UnknownRide", "--data-dir {dir}/d --ride Moto9", "", "no motorbike named \"Moto9\" in scene \"Hub\""},
        Refusal{"RideUpTheTree", "--data-dir {dir}/d --ride ../x", "", "no motorbike named \"../x\""},
        Refusal{"RideAtAPath", "--data-dir {dir}/d --ride /etc/passwd", "", "no motorbike named \"/etc/passwd\""},
        Refusal{"RideWhereNoneIs", "--data-dir {dir}/d --scene Empty --ride Moto1", "", "it has none"},
        Refusal{"EmptyDataDir", "--data-dir ''", "", "--data-dir needs a directory"},
        Refusal{"DataDirIsAFile", "--data-dir {dir}/s.txt", "# a file\n", "is not a directory"},
        Refusal{"ScriptIsADirectory", "--data-dir {dir}/d --script {dir}", "", "is a directory, not a file"},
        Refusal{"ReportNowhere", "--data-dir {dir}/d --report /nonexistent/r.json", "", "no directory /nonexistent"},
        Refusal{"JoystickButtonBeyondInt", "--data-dir {dir}/d --script {dir}/s.txt",
                "0 key joystick button 99999999999 down\n", "line 1: unknown key"},
        Refusal{"NanTime", "--data-dir {dir}/d --script {dir}/s.txt", "0 key W down\nnan key W up\n",
                "line 2: expected a time"},
        Refusal{"AScriptIsNoRecording", "--replay {dir}/s.txt", "0 key W down\n", "no \"#! dastrova\" line"}),
    caseName);

// The monkey's input is the seed's: the same report from the same seed, another from another.
TEST_F(Session, TheMonkeyRepeatsItselfFromItsSeed) {
  auto report = [&](const char* seed, const char* name) {
    Result r = run("--headless --frames 240 --monkey " + std::string(seed) +
                   " --inspect Player,Moto1,HudCanvas --report " + path(name) + data(name));
    EXPECT_EQ(r.code, 0) << r.output;
    return readAll(dir / name);
  };
  std::string a = report("4", "a.json");
  EXPECT_EQ(a, report("4", "b.json"));
  EXPECT_NE(a, report("5", "c.json"));
}

// A monkey session recorded and replayed: every hash matches. A changed engine seed, or another
// monkey's input under these hashes, is caught at the first frame.
TEST_F(Session, ARecordingReplaysExactlyAndAChangedSeedIsCaughtAtItsFirstFrame) {
  Result rec = run("--headless --frames 240 --monkey 9 --record " + path("m9.rec") + data("m9"));
  ASSERT_EQ(rec.code, 0) << rec.output;
  Result replay = run("--replay " + path("m9.rec"));
  EXPECT_EQ(replay.code, 0) << replay.output;
  EXPECT_NE(replay.output.find("replayed 240 frames"), std::string::npos) << replay.output;
  EXPECT_NE(replay.output.find("all 5 state hashes match"), std::string::npos) << replay.output;

  std::string text = readAll(dir / "m9.rec");
  std::string seeded = text;
  seeded.replace(seeded.find("#! dastrova --scene Hub"), 23, "#! dastrova --scene Hub --seed 2");
  std::ofstream(dir / "seed2.rec") << seeded;
  Result changed = run("--replay " + path("seed2.rec"));
  EXPECT_EQ(changed.code, 3) << changed.output;
  EXPECT_NE(changed.output.find("replay differs at frame 1 "), std::string::npos) << changed.output;

  ASSERT_EQ(run("--headless --frames 240 --monkey 10 --record " + path("m10.rec") + data("m10")).code, 0);
  std::string other = readAll(dir / "m10.rec");
  auto ours = linesOf(text, "hash"), theirs = linesOf(other, "hash");
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t i = 0; i < ours.size(); ++i) other.replace(other.find(theirs[i]), theirs[i].size(), ours[i]);
  std::ofstream(dir / "spliced.rec") << other;
  Result spliced = run("--replay " + path("spliced.rec"));
  EXPECT_EQ(spliced.code, 3) << spliced.output;
  EXPECT_NE(spliced.output.find("replay differs at frame 1 "), std::string::npos) << spliced.output;

  // A recording is also a script.
  Result asScript = run("--headless --frames 240 --script " + path("m9.rec") + data("script"));
  EXPECT_EQ(asScript.code, 0) << asScript.output;
}

// A windowed session (off screen, frame times from the wall clock) replays headless exactly.
TEST_F(Session, AWindowedSessionReplaysHeadless) {
  Result rec = run("--frames 90 --monkey 2 --record " + path("w.rec") + data("window"));
  ASSERT_EQ(rec.code, 0) << rec.output;
  EXPECT_NE(readAll(dir / "w.rec").find(" window\n"), std::string::npos);
  Result replay = run("--replay " + path("w.rec"), "-u DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(replay.code, 0) << replay.output;
  EXPECT_NE(replay.output.find("replayed 90 frames"), std::string::npos) << replay.output;
}
