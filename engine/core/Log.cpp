/*
 * Prints levelled text lines to stderr and keeps the recent ones in memory. The static Log calls
 * go through emit, which hands the line to the current runtime's Logger or, without a runtime,
 * prints it and keeps nothing. Logger::write echoes if echo is on and then stores the line.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr size_t kKeptLines = 4096;
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Logger::write(LogLevel level, std::string_view text) {
  if (echo_) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
  // At 4096 lines the oldest 2048 go in one erase, so the cost of shifting the rest is paid once
  // per 2048 writes, not at each one.
  if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
  lines_.push_back({level, std::string(text)});
}

void Logger::writeOnce(LogLevel level, std::string_view key, std::string_view text) {
  if (once_.insert(std::string(key)).second) write(level, text);
}

// Counts exact whole-text matches among the kept lines; lines already dropped no longer count.
size_t Logger::count(std::string_view text) const {
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

// Log lines may be written before any runtime exists (argument errors): fall back to stderr.
static void emit(LogLevel level, std::string_view text) {
  if (Runtime* rt = Runtime::currentOrNull()) {
    rt->log().write(level, text);
  } else {
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
  }
}

void Log::info(std::string_view text) { emit(LogLevel::Info, text); }
void Log::warning(std::string_view text) { emit(LogLevel::Warning, text); }
void Log::error(std::string_view text) { emit(LogLevel::Error, text); }
void Log::warningOnce(std::string_view key, std::string_view text) {
  if (Runtime* rt = Runtime::currentOrNull())
    rt->log().writeOnce(LogLevel::Warning, key, text);
  else
    emit(LogLevel::Warning, text);
}

}  // namespace engine
