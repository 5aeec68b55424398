// The executable's windowed paths: the clear error without a display, screenshots after N
// frames off screen, and the headless refusal to take one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"

namespace {

// Scratch paths of this test process: other test processes, and other checkouts testing on the
// same machine, run at the same time.
std::string scratch(const std::string& name) {
  // The process id keeps names apart between processes that run at once. Calls with the same name
  // inside one process give the same path, so a test that reuses a name must remove the old file
  // first.
  return ::testing::TempDir() + "/" + name + "." + std::to_string(getpid());
}

struct Result {
  int code;
  std::string output;
};

// Runs the executable through the shell and collects its output and exit code. The env text goes
// straight after the env command, so it may hold assignments or -u options. Nothing is quoted, so
// a space inside a path or value would split it. A code of -1 means that the pipe could not be
// opened or the command did not exit normally.
Result run(const std::string& env, const std::string& args) {
  std::string dir = scratch("app-data");
  // Standard error is merged into the pipe, so the line counts and searches in the tests cover
  // both streams.
  std::string cmd = "env " + env + " " + DASTROVA_EXE + " --data-dir " + dir + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

TEST(App, NoDisplayIsAOneLineErrorSuggestingHeadless) {
  // Unsetting all three variables keeps the child from inheriting a real display or an off-screen
  // driver from the environment the tests run in.
  Result r = run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--scene RenderDemo --frames 1");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST(App, ScreenshotAfterFramesOffScreen) {
  std::string png = scratch("shot.png");
  // A picture left at this path would let the checks below pass without a new screenshot.
  std::filesystem::remove(png);
  Result r = run("SDL_VIDEODRIVER=offscreen", "--scene RenderDemo --frames 3 --screenshot " + png);
  ASSERT_EQ(r.code, 0) << r.output;
  engine::Runtime rt;
  auto t = engine::Texture::load(png);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width, 1280);
  EXPECT_EQ(t->height, 720);
  // A real picture: sky at the top is bluish and differs from the ground at the bottom.
  const uint8_t* top = &t->pixels[(10 * 1280 + 640) * 4];
  // Four bytes per pixel, rows of 1280: row 700, column 640 starts at byte (700 * 1280 + 640) * 4
  // = 3586560.
  const uint8_t* bottom = &t->pixels[(700 * 1280 + 640) * 4];
  // Byte 2 of a pixel is blue and byte 0 is red.
  EXPECT_GT(top[2], top[0]);
  EXPECT_NE(top[2], bottom[2]);
}

TEST(App, TooOldGlIsAClearError) {
  // The override makes Mesa report OpenGL 3.0, which is below the 3.3 the message asks for.
  Result r = run("SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.0", "--scene RenderDemo --frames 1");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("needs OpenGL 3.3"), std::string::npos) << r.output;
}

TEST(App, HeadlessNeedsNoDisplay) {
  Result r = run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--headless --scene RenderDemo --frames 30");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("Rendering with OpenGL"), std::string::npos) << r.output;
}

TEST(App, HeadlessRefusesScreenshots) {
  Result r = run("", "--headless --frames 1 --screenshot x.png");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("--screenshot needs a window"), std::string::npos) << r.output;
}

TEST(App, AWindowStartsInTheGarageAndHeadlessRunsAndTheRideShortcutInTheHub) {
  const std::string report = scratch("start.json");
  struct Case {
    const char* env;
    const char* args;
    const char* scene;
  } cases[] = {
      {"SDL_VIDEODRIVER=offscreen", "--frames 1", "Garage"},
      {"", "--headless --frames 1", "Hub"},
      {"SDL_VIDEODRIVER=offscreen", "--frames 1 --ride Moto2", "Hub"},
  };
  for (const Case& c : cases) {
    // All cases share one report path, so the last case's file must go before the next run.
    std::filesystem::remove(report);
    Result r = run(c.env, std::string(c.args) + " --report " + report);
    ASSERT_EQ(r.code, 0) << c.args << "\n" << r.output;
    FILE* f = std::fopen(report.c_str(), "r");
    ASSERT_NE(f, nullptr) << c.args;
    char buf[256] = {};
    // One byte is kept back so the zeroed buffer stays terminated for printing. The scene entry
    // must therefore lie within the first 255 bytes of the report.
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_NE(std::string(buf, n).find(std::string("\"scene\": \"") + c.scene + "\""), std::string::npos)
        << c.args << ": " << buf;
  }
}
