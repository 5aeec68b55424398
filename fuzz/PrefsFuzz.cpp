// The preferences reader on any bytes: a file it accepts holds only finite numbers and writes
// back to a file that reads as the same values; anything else is damage, never a crash.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Prefs.h"

using namespace engine;

namespace {

using Values = std::map<std::string, PrefsStore::Value, std::less<>>;

void fail(const char* what) {
  std::fprintf(stderr, "prefs fuzz: %s\n", what);
  std::abort();
}

// Equal to the bit: a float that reads back as another float is a lost value.
bool same(const Values& a, const Values& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
    if (auto* f = std::get_if<float>(&ia->second)) {
      float g = std::get<float>(ib->second);
      if (std::memcmp(f, &g, sizeof g) != 0) return false;
    } else if (ia->second != ib->second) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Values values;
  if (!PrefsStore::parse(text, values)) return 0;
  for (auto& [k, v] : values)
    if (auto* f = std::get_if<float>(&v); f && !std::isfinite(*f)) fail("a non-finite float was accepted");
  std::string written = PrefsStore::serialize(values);
  Values again;
  if (!PrefsStore::parse(written, again)) fail("a written file does not read back");
  if (!same(values, again)) fail("a written file reads back as other values");
  if (PrefsStore::serialize(again) != written) fail("writing is not stable");
  return 0;
}
