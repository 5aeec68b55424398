#pragma once
// RGBA8 images for materials: loaded from PNG/JPEG files or made in code.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture {
 public:
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA, rows from the top
  bool repeat = true;           // wrap mode; false clamps to the edge
  bool smooth = true;           // linear filtering with mipmaps; false is nearest

  // Loads an image file; on failure returns null and sets error to a line naming the file.
  static std::shared_ptr<Texture> load(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<Texture> solid(Color c, int size = 4);
  // Two colours in squares of `cell` pixels (ground and test patterns).
  static std::shared_ptr<Texture> checker(Color a, Color b, int size = 64, int cell = 8);

  void changed() { ++version_; }
  uint64_t version() const { return version_; }

 private:
  uint64_t version_ = 1;
};

}  // namespace engine
