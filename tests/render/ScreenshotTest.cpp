// Screenshot names: each shot its own file, even several in one second.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Screenshot.h"

namespace engine {
namespace {

TEST(ScreenshotTest, ShotsInTheSameSecondEachGetTheirOwnName) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dastrova-shot-names";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::time_t when = 1700000000;
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    const std::filesystem::path p = freeScreenshotPath(dir, when);
    names.push_back(p.filename().string());
    std::ofstream(p) << "png";
  }
  EXPECT_EQ(names[0].rfind("dastrova-", 0), 0u);
  EXPECT_EQ(names[1], names[0].substr(0, names[0].size() - 4) + "-2.png");
  EXPECT_EQ(names[2], names[0].substr(0, names[0].size() - 4) + "-3.png");
  // A later second starts without a number again.
  const std::string later = freeScreenshotPath(dir, when + 1).filename().string();
  EXPECT_NE(later, names[0]);
  EXPECT_EQ(later.size(), names[0].size());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
