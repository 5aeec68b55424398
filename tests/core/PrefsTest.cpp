#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Runtime.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path freshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("dastrova-prefs-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> linesAt(Runtime& rt, LogLevel level) {
  std::vector<std::string> out;
  for (auto& l : rt.log().lines())
    if (l.level == level) out.push_back(l.text);
  return out;
}

pid_t startWriter(const fs::path& file, const char* count = nullptr) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(PREFS_WRITER, PREFS_WRITER, file.c_str(), count, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

}  // namespace

TEST(Prefs, UnwrittenKeysReadZeroAndValuesKeepTheirType) {
  PrefsStore p;
  EXPECT_EQ(p.getInt("DefWhelee"), 0);
  EXPECT_EQ(p.getFloat("HWhelee"), 0);
  EXPECT_EQ(p.getString("name"), "");
  p.setInt("DefWhelee", 5);
  p.setFloat("HWhelee", 63.5f);
  EXPECT_EQ(p.getInt("DefWhelee"), 5);
  EXPECT_EQ(p.getFloat("HWhelee"), 63.5f);
  EXPECT_EQ(p.getFloat("DefWhelee"), 0);  // an int key read as float gives the fallback
  p.deleteKey("DefWhelee");
  EXPECT_FALSE(p.hasKey("DefWhelee"));
}

TEST(Prefs, SurviveARestartThroughTheRuntime) {
  fs::path dir = freshDir("restart");
  {
    RuntimeOptions ro = RuntimeOptions::quiet();
    ro.dataDir = dir;
    Runtime rt(ro);
    rt.loadSceneNow("t", [](Scene&) {});
    Prefs::setInt("Lang", 1);
    Prefs::setFloat("HWhelee", 0.1f);
    Prefs::setString("odd key\nwith %", "value with spaces\tand\nlines");
    rt.frame(1.0 / 60);  // written at the end of the frame
    EXPECT_FALSE(rt.prefs().dirty());
  }
  RuntimeOptions ro = RuntimeOptions::quiet();
  ro.dataDir = dir;
  Runtime rt(ro);
  EXPECT_EQ(Prefs::getInt("Lang"), 1);
  EXPECT_EQ(Prefs::getFloat("HWhelee"), 0.1f);  // exact round trip
  EXPECT_EQ(Prefs::getString("odd key\nwith %"), "value with spaces\tand\nlines");
}

TEST(Prefs, DamagedOrTruncatedFilesWarnOnceReadEmptyAndAreKeptAside) {
  std::map<std::string, PrefsStore::Value, std::less<>> values{{"a", 1}, {"b", 2.5f}, {"c", std::string("x")}};
  std::string good = PrefsStore::serialize(values);
  const std::string damaged[] = {
      good.substr(0, good.size() - 3),  // truncated inside the closing line
      good.substr(0, good.size() / 2),  // truncated mid-entry
      "garbage\n",
      "",
      std::string(good).replace(good.find("i a 1"), 5, "i a z"),
  };
  for (size_t i = 0; i < std::size(damaged); ++i) {
    fs::path dir = freshDir("damaged" + std::to_string(i));
    std::ofstream(dir / PrefsStore::kFileName, std::ios::binary) << damaged[i];
    RuntimeOptions ro = RuntimeOptions::quiet();
    ro.dataDir = dir;
    Runtime rt(ro);
    EXPECT_EQ(Prefs::getInt("a"), 0) << i;
    size_t warnings = 0;
    for (auto& l : rt.log().lines()) warnings += l.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1u) << i;
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
      aside += e.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(aside, 1) << i;
  }
  std::map<std::string, PrefsStore::Value, std::less<>> parsed;
  EXPECT_TRUE(PrefsStore::parse(good, parsed));
  EXPECT_EQ(parsed, values);
}

TEST(Prefs, AWriterKilledMidWriteLeavesTheOldOrTheNewFile) {
  fs::path dir = freshDir("crash");
  fs::path file = dir / PrefsStore::kFileName;
  std::mt19937 rng(42);
  int lastSeen = 0;
  for (int round = 0; round < 40; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::execl(PREFS_WRITER, PREFS_WRITER, file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Kill only once this writer is busy writing (it starts slowly under sanitizers).
    auto stamp = [&] {
      std::error_code ec;
      auto t = fs::last_write_time(file, ec);
      return ec ? fs::file_time_type::min() : t;
    };
    auto before = stamp();
    for (int i = 0; i < 10000 && stamp() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 5000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    if (!fs::exists(file)) continue;  // killed before its first rename
    std::map<std::string, PrefsStore::Value, std::less<>> v;
    ASSERT_TRUE(PrefsStore::parse(readAll(file), v)) << "round " << round;
    int counter = std::get<int>(v.at("counter"));
    EXPECT_EQ(std::get<int>(v.at("check")), counter * 7);
    EXPECT_EQ(std::get<std::string>(v.at("filler")).size(), 256u * 1024 + std::to_string(counter).size());
    lastSeen = counter;
  }
  EXPECT_GT(lastSeen, 0);
}

// A file that is there but cannot be read is no damage: an error says so, the file stays as it
// is, and nothing this run changes is written over it.
TEST(Prefs, AnUnreadableFileIsAnErrorAndIsLeftAlone) {
  struct Case {
    const char* name;
    bool needsUnprivileged;
  };
  for (Case c : {Case{"directory", false}, Case{"mode000", true}}) {
    if (c.needsUnprivileged && ::geteuid() == 0) continue;  // root reads any file
    fs::path dir = freshDir(std::string("unreadable-") + c.name);
    fs::path file = dir / PrefsStore::kFileName;
    std::string good = PrefsStore::serialize({{"Lang", 1}});
    if (c.needsUnprivileged) {
      std::ofstream(file, std::ios::binary) << good;
      ::chmod(file.c_str(), 0);
    } else {
      fs::create_directory(file);  // opens, but reading it fails
    }
    {
      RuntimeOptions ro = RuntimeOptions::quiet();
      ro.dataDir = dir;
      Runtime rt(ro);
      auto errors = linesAt(rt, LogLevel::Error);
      ASSERT_EQ(errors.size(), 1u) << c.name;
      EXPECT_NE(errors[0].find("cannot be read"), std::string::npos) << errors[0];
      EXPECT_TRUE(linesAt(rt, LogLevel::Warning).empty()) << c.name;
      Prefs::setInt("Lang", 0);
      EXPECT_FALSE(rt.prefs().save());
    }
    ::chmod(file.c_str(), 0644);
    int entries = 0;
    for (auto& e : fs::directory_iterator(dir)) entries += e.path() != file;
    EXPECT_EQ(entries, 0) << c.name << ": nothing kept aside, no temporary file left";
    if (c.needsUnprivileged) {
      EXPECT_EQ(readAll(file), good);
    } else {
      EXPECT_TRUE(fs::is_directory(file));
    }
  }
}

// When the damaged file cannot be moved aside, the warning says so instead of naming a copy.
TEST(Prefs, ADamagedFileThatCannotBeKeptAsideIsSaidToBe) {
  fs::path dir = freshDir("aside");
  // A file name at the length limit: the ".damaged-<time>" name is too long to exist.
  fs::path file = dir / std::string(250, 'p');
  std::ofstream(file, std::ios::binary) << "garbage\n";
  Runtime rt(RuntimeOptions::quiet());
  PrefsStore store(file);
  auto warnings = linesAt(rt, LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("could not be kept aside"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[0].find("(kept as "), std::string::npos) << warnings[0];
  EXPECT_TRUE(fs::exists(file));
}

// Two games sharing one data directory: every write of each succeeds, the file is always whole,
// and no temporary file is left behind.
TEST(Prefs, TwoWritersSharingAFileLoseNoWrite) {
  fs::path dir = freshDir("shared");
  fs::path file = dir / PrefsStore::kFileName;
  pid_t a = startWriter(file, "300");
  pid_t b = startWriter(file, "300");
  for (pid_t pid : {a, b}) {
    ASSERT_GT(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
  }
  std::map<std::string, PrefsStore::Value, std::less<>> v;
  ASSERT_TRUE(PrefsStore::parse(readAll(file), v));
  EXPECT_EQ(std::get<int>(v.at("counter")), 300);
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);
}

// A writer killed mid-write leaves its temporary file; the next start clears it away, but not
// the one of a game still running.
TEST(Prefs, TemporariesOfDeadWritersAreClearedAtStart) {
  fs::path dir = freshDir("stale");
  fs::path file = dir / PrefsStore::kFileName;
  pid_t dead = startWriter(file, "1");
  int status = 0;
  ::waitpid(dead, &status, 0);
  fs::path stale = dir / (std::string(PrefsStore::kFileName) + ".tmp-" + std::to_string(dead) + "-0");
  fs::path old = dir / (std::string(PrefsStore::kFileName) + ".tmp");
  fs::path live = dir / (std::string(PrefsStore::kFileName) + ".tmp-" + std::to_string(::getpid()) + "-7");
  for (auto& p : {stale, old, live}) std::ofstream(p) << "half";
  Runtime rt(RuntimeOptions::quiet());
  PrefsStore store(file);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_EQ(store.getInt("counter"), 1);
}

// A non-finite number neither comes in from a file nor goes out to one: stored, it would make the
// whole file read as damaged at the next start.
TEST(Prefs, NonFiniteFloatsAreNeverStored) {
  std::map<std::string, PrefsStore::Value, std::less<>> v;
  EXPECT_FALSE(PrefsStore::parse("dastrova-prefs 1\nf HWhelee nan\nend 1\n", v));
  EXPECT_FALSE(PrefsStore::parse("dastrova-prefs 1\nf HWhelee -inf\nend 1\n", v));
  fs::path dir = freshDir("nonfinite");
  {
    RuntimeOptions ro = RuntimeOptions::quiet();
    ro.dataDir = dir;
    Runtime rt(ro);
    Prefs::setFloat("HWhelee", 40);
    Prefs::setFloat("HWhelee", std::nanf(""));
    EXPECT_EQ(Prefs::getFloat("HWhelee"), 40);
    EXPECT_EQ(linesAt(rt, LogLevel::Warning).size(), 1u);
  }
  RuntimeOptions ro = RuntimeOptions::quiet();
  ro.dataDir = dir;
  Runtime rt(ro);
  EXPECT_EQ(Prefs::getFloat("HWhelee"), 40);
  EXPECT_TRUE(linesAt(rt, LogLevel::Warning).empty());
}
