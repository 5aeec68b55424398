/*
 * Turns raw 32-bit Mersenne Twister draws into floats and ints; the static Random calls share the
 * current runtime's generator.
 */
#include "engine/core/Random.h"

#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/StateHash.h"

namespace engine {

// Conversions are written out here because the standard distributions differ between libraries.
float Rng::value() { return static_cast<float>(gen_() >> 8) / static_cast<float>((1u << 24) - 1); }

float Rng::range(float min, float max) { return min + (max - min) * value(); }

int Rng::range(int min, int maxExclusive) {
  // An empty range takes no draw, so the sequence does not advance.
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Multiplying and shifting scales the draw onto 0 to span - 1: with min 0 and maxExclusive 6, a
  // draw of 2^31 gives 3.
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(gen_()) * span) >> 32));
}

void Rng::hash(StateHash& h) const {
  std::ostringstream s;
  s << gen_;
  h.text(s.str());
}

float Random::value() { return Runtime::current().random().value(); }
float Random::range(float min, float max) { return Runtime::current().random().range(min, max); }
int Random::range(int min, int maxExclusive) { return Runtime::current().random().range(min, maxExclusive); }
void Random::seed(uint64_t s) { Runtime::current().random().seed(s); }

}  // namespace engine
