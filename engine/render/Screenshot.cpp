/*
 * Copies a rendered frame from OpenGL into a top-down RGBA picture, writes pictures as PNG files
 * and finds an unused name for them. Only the reading needs a current GL context.
 */
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

Picture readFramebuffer(int width, int height) {
  Picture img;
  img.width = width;
  img.height = height;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // No padding between rows, to match the tightly packed buffer. The setting stays in force in the
  // GL context afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  img.rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 4;
  // GL delivers the bottom row first: with a height of 3, picture rows 0, 1, 2 come from rows 2,
  // 1, 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  // The frame is opaque whatever alpha the blending left behind.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool writePng(const std::string& path, const Picture& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "no picture to write to " + path;
    return false;
  }
  // Cleared so that an error left by an earlier call is not reported as the cause. If it is still
  // 0 after a failure, the message gives no reason.
  errno = 0;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return true;
}

std::filesystem::path freeScreenshotPath(const std::filesystem::path& dir, std::time_t when) {
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "dastrova-%Y%m%d-%H%M%S", std::localtime(&when));
  std::filesystem::path p = dir / (std::string(stamp) + ".png");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(p, ec); ++n)
    p = dir / (std::string(stamp) + "-" + std::to_string(n) + ".png");
  return p;
}

}  // namespace engine
