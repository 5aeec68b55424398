#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
