/*
 * Writes JSON text piece by piece into one string, compact or indented. Every value, key and
 * opening bracket first calls separate, which places commas and line breaks from two parallel
 * stacks, counts_ and arrays_, holding one element per open container. Each end call needs its
 * matching begin, and inside an object a key must come before each value.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

std::string jsonEscape(std::string_view s) {
  std::string o;
  o.reserve(s.size() + 2);
  o += '"';
  // As signed chars, UTF-8 bytes from 0x80 up could be negative and fall under the 0x20 test;
  // unsigned, they pass through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        o += "\\\"";
        break;
      case '\\':
        o += "\\\\";
        break;
      case '\n':
        o += "\\n";
        break;
      case '\r':
        o += "\\r";
        break;
      case '\t':
        o += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          o += buf;
        } else {
          o += static_cast<char>(c);
        }
    }
  }
  o += '"';
  return o;
}

void JsonWriter::newline() {
  if (!pretty_) return;
  out_ += '\n';
  out_.append(counts_.size() * 2, ' ');
}

void JsonWriter::separate() {
  // The key has already written the comma and counted the member, so its value adds neither.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!counts_.empty()) {
    if (counts_.back() > 0) out_ += arrays_.back() && pretty_ ? ", " : ",";
    ++counts_.back();
    // Arrays stay on one line; objects put each member on its own.
    if (!arrays_.back()) newline();
  }
}

void JsonWriter::beginObject() {
  separate();
  out_ += '{';
  counts_.push_back(0);
  arrays_.push_back(false);
}

void JsonWriter::endObject() {
  bool any = counts_.back() > 0;
  counts_.pop_back();
  arrays_.pop_back();
  // The stacks are popped first, so the brace lines up with the parent's indentation; an empty
  // object stays {}.
  if (any) newline();
  out_ += '}';
}

void JsonWriter::beginArray() {
  separate();
  out_ += '[';
  counts_.push_back(0);
  arrays_.push_back(true);
}

void JsonWriter::endArray() {
  counts_.pop_back();
  arrays_.pop_back();
  out_ += ']';
}

void JsonWriter::key(std::string_view k) {
  separate();
  out_ += jsonEscape(k);
  out_ += pretty_ ? ": " : ":";
  afterKey_ = true;
}

void JsonWriter::value(double v) {
  separate();
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(v)) {
    out_ += "null";
    return;
  }
  if (v == 0) v = 0;  // no "-0"
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
}

void JsonWriter::value(float v) {
  separate();
  if (!std::isfinite(v)) {
    out_ += "null";
    return;
  }
  if (v == 0) v = 0;
  char buf[64];
  // Formatting as float gives the shortest text that reads back to the same float: 0.1f becomes
  // 0.1, where widening to double would give 0.10000000149011612.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
}

void JsonWriter::value(long long v) {
  separate();
  out_ += std::to_string(v);
}

void JsonWriter::value(bool v) {
  separate();
  out_ += v ? "true" : "false";
}

void JsonWriter::value(std::string_view v) {
  separate();
  out_ += jsonEscape(v);
}

void JsonWriter::null() {
  separate();
  out_ += "null";
}

}  // namespace engine
