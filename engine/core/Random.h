#pragma once
// The one engine random generator; seedable so runs are reproducible.

#include <cstdint>
#include <random>

namespace engine {

class StateHash;

class Rng {
 public:
  explicit Rng(uint64_t seed = 1) { this->seed(seed); }
  void seed(uint64_t s) { gen_.seed(static_cast<std::mt19937::result_type>(s ^ (s >> 32))); }
  // Uniform in [0, 1].
  float value();
  // Uniform in [min, max] (both included).
  float range(float min, float max);
  // Uniform in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive);
  // The generator's whole state goes into the digest.
  void hash(StateHash& h) const;

 private:
  std::mt19937 gen_;
};

struct Random {
  static float value();
  static float range(float min, float max);
  static int range(int min, int maxExclusive);
  static void seed(uint64_t s);
};

}  // namespace engine
