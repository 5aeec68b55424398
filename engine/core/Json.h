#pragma once
// A small streaming JSON writer with deterministic number formatting (shortest round trip),
// so the same run always produces byte-identical reports.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
 public:
  explicit JsonWriter(bool pretty = true) : pretty_(pretty) {}

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  void key(std::string_view k);
  void value(double v);
  void value(float v);
  void value(long long v);
  void value(int v) { value(static_cast<long long>(v)); }
  void value(unsigned v) { value(static_cast<long long>(v)); }
  void value(bool v);
  void value(std::string_view v);
  void value(const char* v) { value(std::string_view(v)); }
  void null();

  const std::string& str() const { return out_; }

 private:
  void separate();
  void newline();
  bool pretty_;
  std::string out_;
  // One entry per open container: number of items written so far, and whether it is an array.
  std::vector<int> counts_;
  std::vector<bool> arrays_;
  bool afterKey_ = false;
};

std::string jsonEscape(std::string_view s);

}  // namespace engine
