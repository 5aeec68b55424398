#pragma once
// A 64-bit digest (FNV-1a) of everything a frame leaves behind: the clock, the random
// generator, the input state, and every object's pose and inspected component fields. Two runs
// with the same digest after a frame were in the same state, as far as anything can observe.

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/math/Math.h"

namespace engine {

class Runtime;

class StateHash {
 public:
  void bytes(const void* data, size_t size);
  void text(std::string_view s);
  template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T>
  void value(T v) { bytes(&v, sizeof v); }
  void value(Vec2 v) { bytes(&v, sizeof v); }
  void value(Vec3 v) { bytes(&v, sizeof v); }
  void value(Quat v) { bytes(&v, sizeof v); }
  uint64_t digest() const { return h_; }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

// Objects with this tag, and everything under them, show the machine's own measurements (frame
// times, draw calls) and stay out of the digest: a window and a headless replay differ there.
inline constexpr const char* kDiagnosticsTag = "Diagnostics";

uint64_t worldStateHash(Runtime& rt);

}  // namespace engine
