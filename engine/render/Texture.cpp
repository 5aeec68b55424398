/*
 * Makes RGBA8 textures, either decoded from a file by stb_image or filled in code with one or two
 * colours. Both ways give four bytes per pixel with no padding between rows.
 */
#include "engine/render/Texture.h"

// Internal linkage, so another module may compile its own copy of stb_image.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The cast cuts off the fraction, so adding 0.5 rounds to the nearest: 0.5 becomes 128, and 1
// becomes 255.5, cut to 255.
uint8_t toByte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

std::shared_ptr<Texture> Texture::load(const std::string& path, std::string* error) {
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever channels the file has, which the size computed for the copy below
  // depends on.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    std::string msg =
        "Cannot load texture \"" + path + "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
    if (error) *error = msg;
    Log::error(msg);
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return t;
}

// One cell as large as the image, with both colours equal.
std::shared_ptr<Texture> Texture::solid(Color c, int size) { return checker(c, c, size, size); }

std::shared_ptr<Texture> Texture::checker(Color a, Color b, int size, int cell) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = std::max(size, 1);
  // At least 1, since the loop divides by it.
  cell = std::max(cell, 1);
  t->pixels.resize(static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4);
  for (int y = 0; y < t->height; ++y)
    for (int x = 0; x < t->width; ++x) {
      // Neighbouring cells differ in both directions: with cells of 8, pixel (9, 3) lies in cell
      // (1, 0), whose sum is odd, so it gets b.
      Color c = ((x / cell + y / cell) % 2 == 0) ? a : b;
      uint8_t* p = &t->pixels[(static_cast<size_t>(y) * static_cast<size_t>(t->width) + static_cast<size_t>(x)) * 4];
      p[0] = toByte(c.r);
      p[1] = toByte(c.g);
      p[2] = toByte(c.b);
      p[3] = toByte(c.a);
    }
  return t;
}

}  // namespace engine
