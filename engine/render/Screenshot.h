#pragma once
// Reading the finished frame back and writing it as a PNG.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  // The pixel at (x, y) counted from the lower-left corner, as screen positions are.
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4]; }
};

// The default framebuffer's back buffer (or the bound framebuffer) of the current GL context.
Picture readFramebuffer(int width, int height);
bool writePng(const std::string& path, const Picture& image, std::string& error);
// "dastrova-<date>-<time>.png" in `dir` for a screenshot taken at `when`, with "-2", "-3", ...
// before the extension when shots of the same second are there already: none overwrites another.
std::filesystem::path freeScreenshotPath(const std::filesystem::path& dir, std::time_t when);

}  // namespace engine
