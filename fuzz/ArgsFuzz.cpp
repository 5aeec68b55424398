// The command line on any arguments (the bytes split at zero bytes): refused with one line, or
// accepted with options that, written out again, parse back to the same options.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/Args.h"

using namespace engine;

namespace {

void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "args fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  ArgsResult r = parseArgs(args);
  if (!r.error.empty()) {
    if (r.error.find('\n') != std::string::npos) fail("an error of more than one line", r.error);
    return 0;
  }
  const AppOptions& o = r.options;
  if (o.dt < 0 || o.dt > 1 || o.frames < -1 || o.reportEvery < 0) fail("a value out of range", "");
  std::vector<std::string> written = formatArgs(o);
  ArgsResult again = parseArgs(written);
  std::string line;
  for (auto& a : written) line += " " + a;
  if (!again.error.empty()) fail("written options do not parse", line + " -> " + again.error);
  if (!(again.options == o)) fail("written options parse as other options", line);
  return 0;
}
