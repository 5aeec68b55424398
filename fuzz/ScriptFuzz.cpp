// The input script reader on any bytes: a good script reads back unchanged from the lines it
// gives, a bad one is refused with the number of a line it has, and nothing crashes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/input/Script.h"

using namespace engine;

namespace {

// Aborting is how a broken rule reaches the fuzzer: the process dies and the input is kept as a
// crash.
void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "script fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

// Counts newlines plus one for an unterminated last line: "a\nb" and "a\nb\n" both give 2, and
// empty text gives 0.
size_t lineCount(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n + (!text.empty() && text.back() != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ScriptParseResult r = parseInputScript(text);
  if (!r.error.empty()) {
    unsigned long line = 0;
    // The number is 1-based. Empty text has no lines, so an error on it could not name a valid one
    // and would fail here.
    if (std::sscanf(r.error.c_str(), "line %lu: ", &line) != 1 || line < 1 || line > lineCount(text))
      fail("an error without the number of one of the script's lines", r.error);
    // An error must come with empty lists. The frame and hash checks below lean on this: a refused
    // line shows up there as a wrong size.
    if (!r.events.empty() || !r.frames.empty() || !r.hashes.empty()) fail("events kept with an error", r.error);
    return 0;
  }
  for (const ScriptEvent& e : r.events) {
    // Written as a negated range so that NaN, which fails both comparisons, is caught too.
    if (!(e.time >= 0 && e.time <= kMaxScriptTime)) fail("a time out of range", std::to_string(e.time));
    std::string line = formatScriptLine(e.time, e.input);
    ScriptParseResult again = parseInputScript(line);
    if (!again.error.empty()) fail("a written line does not read back", line + " -> " + again.error);
    // Times are compared exactly, so the written form may not round them.
    if (again.events.size() != 1 || !(again.events[0].input == e.input) || again.events[0].time != e.time)
      fail("a written line reads back as another event", line);
  }
  for (const ScriptFrame& f : r.frames) {
    ScriptParseResult again = parseInputScript(formatFrameLine(f.time, f.dt));
    if (again.frames.size() != 1 || again.frames[0].dt != f.dt || again.frames[0].time != f.time)
      fail("a frame line does not read back", formatFrameLine(f.time, f.dt));
  }
  for (const ScriptHash& h : r.hashes) {
    // The hash line follows a frame line of the same time, so that the reread script has a frame
    // for the hash to belong to.
    std::string line = formatFrameLine(h.time, 0) + "\n" + formatHashLine(h.time, h.hash);
    ScriptParseResult again = parseInputScript(line);
    if (again.hashes.size() != 1 || again.hashes[0].hash != h.hash) fail("a hash line does not read back", line);
    if (h.frame < 0 || h.frame >= static_cast<int>(r.frames.size())) fail("a hash without its frame", line);
  }
  return 0;
}
