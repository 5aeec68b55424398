#pragma once
// Reading the finished frame back and writing it as a PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  // The pixel at (x, y) counted from the lower-left corner, as screen positions are.
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4]; }
};

// The default framebuffer's back buffer (or the bound framebuffer) of the current GL context.
PixelImage readFramebuffer(int width, int height);
bool writePng(const std::string& path, const PixelImage& image, std::string& error);

}  // namespace engine
