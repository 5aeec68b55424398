// The command line: nothing falls back silently to a default, a replay takes its session from
// the recording, every error is one line, and options written out parse back the same.

#include <gtest/gtest.h>

#include "engine/platform/Args.h"

using namespace engine;

namespace {

// One refused command line: the name becomes part of the test's name, and the error is the
// complete message expected, not a fragment of it.
struct BadArgs {
  const char* name;
  std::vector<std::string> args;
  std::string error;
};

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite.
std::string caseName(const ::testing::TestParamInfo<BadArgs>& info) { return info.param.name; }

class ArgsRefused : public ::testing::TestWithParam<BadArgs> {};

}  // namespace

// The message is compared in full, so any change of wording in the parser has to be made in the
// table too. The separate search for a line break states the one-line rule even for a row whose
// expected text breaks it.
TEST_P(ArgsRefused, WithOneLine) {
  ArgsResult r = parseArgs(GetParam().args);
  EXPECT_EQ(r.error, GetParam().error);
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// The number rows sit just outside the range: 18446744073709551616 is 2 to the 64th, one more than
// the largest seed. The line break rows expect the byte written as \x0a, which keeps the message
// on one line. The replay rows put --replay both before and after the option it conflicts with, so
// the refusal cannot depend on order.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ArgsRefused,
    ::testing::Values(
        BadArgs{"EmptyScene", {"--scene", ""}, "--scene needs a scene name, got \"\""},
        BadArgs{"EmptyDataDir", {"--data-dir", ""}, "--data-dir needs a directory, got \"\""},
        BadArgs{"EmptyScript", {"--script", ""}, "--script needs a file, got \"\""},
        BadArgs{"EmptyInspect", {"--inspect", ""}, "--inspect needs object names separated by commas, got \"\""},
        BadArgs{"OnlyCommas", {"--inspect", ",,"}, "--inspect needs object names separated by commas, got \",,\""},
        BadArgs{"EmptyReport", {"--report", ""}, "--report needs a file, got \"\""},
        BadArgs{"EmptyScreenshot", {"--screenshot", ""}, "--screenshot needs a file, got \"\""},
        BadArgs{"EmptyRide", {"--ride", ""}, "--ride needs a motorbike name, got \"\""},
        BadArgs{"EmptyRecord", {"--record", ""}, "--record needs a file, got \"\""},
        BadArgs{"SeedBeyond64Bits",
                {"--seed", "18446744073709551616"},
                "--seed needs a whole number from 0 to 18446744073709551615, got \"18446744073709551616\""},
        BadArgs{"NegativeMonkey",
                {"--monkey", "-1"},
                "--monkey needs a whole number from 0 to 18446744073709551615, got \"-1\""},
        BadArgs{"FramesBeyond64Bits",
                {"--frames", "99999999999999999999"},
                "--frames needs a whole number of frames, got \"99999999999999999999\""},
        BadArgs{"LineBreakInValue", {"--dt", "0.1\nrm"}, "--dt needs seconds between 0 and 1, got \"0.1\\x0arm\""},
        BadArgs{"LineBreakInOption", {"--x\n"}, "unknown option --x\\x0a"},
        BadArgs{"ReplayWithSeed",
                {"--replay", "r.txt", "--seed", "2"},
                "--replay takes the scene, seed, layout, input and frame times from the recording; --seed cannot go "
                "with it"},
        BadArgs{"ReplayWithMonkey",
                {"--monkey", "3", "--replay", "r.txt"},
                "--replay takes the scene, seed, layout, input and frame times from the recording; --monkey cannot "
                "go with it"},
        BadArgs{"ReplayWithScreenshot",
                {"--replay", "r.txt", "--screenshot", "s.png"},
                "--replay runs headless and takes no --screenshot"}),
    caseName);

// Replay is left out of the first set because the parser refuses it together with a seed or a
// monkey. It gets its own round trip below.
TEST(Args, EveryOptionWrittenOutParsesBackTheSame) {
  AppOptions o;
  o.headless = true;
  o.scene = "CrashWall";
  o.frames = 1200;
  // A third has no finite decimal form, so this value tests whether enough digits are written to
  // read the same double back.
  o.dt = 1.0 / 3.0;
  // The largest 64-bit value; a detour through a signed integer or a double would change it.
  o.seed = 18446744073709551615ull;
  o.dataDir = "/tmp/d";
  o.script = "s.script";
  // Zero is an accepted monkey seed, so it must not be mistaken for an option that was not given.
  o.monkey = 0;
  o.record = "r.rec";
  o.watch = true;
  o.inspect = {"Moto2", "Player"};
  o.report = "r.json";
  o.reportEvery = 0.1;
  o.mobile = true;
  o.ride = "Moto2";
  ArgsResult r = parseArgs(formatArgs(o));
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.options == o);

  AppOptions replay;
  replay.replay = "r.rec";
  replay.headless = true;  // implied by the replay
  r = parseArgs(formatArgs(replay));
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.options == replay);
  EXPECT_TRUE(parseArgs(formatArgs(AppOptions())).options == AppOptions());
}
