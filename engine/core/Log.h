#pragma once
// Information, warning and error lines. The game's own texts go through unchanged.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Logger {
 public:
  void write(LogLevel level, std::string_view text);
  // Writes only the first time this key is seen.
  void writeOnce(LogLevel level, std::string_view key, std::string_view text);
  void setEcho(bool echo) { echo_ = echo; }
  // Lines kept for tests and bug reports (the most recent ones).
  const std::vector<LogLine>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  size_t count(std::string_view text) const;

 private:
  std::vector<LogLine> lines_;
  std::unordered_set<std::string> once_;
  bool echo_ = true;
};

struct Log {
  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void warningOnce(std::string_view key, std::string_view text);
};

const char* levelName(LogLevel level);

}  // namespace engine
