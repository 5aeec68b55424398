#pragma once
// The persistent preferences store: int, float and string values under string keys.
// A key never written reads 0 (or ""). Changes are written at the end of the frame they happen
// in, atomically (temporary file, flush, rename), so a crash leaves either the old or the new file.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsStore {
 public:
  // An empty path keeps the store in memory only.
  explicit PrefsStore(std::filesystem::path file = {});

  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0) const;
  std::string getString(std::string_view key, std::string_view fallback = "") const;
  void setInt(std::string_view key, int v);
  void setFloat(std::string_view key, float v);
  void setString(std::string_view key, std::string_view v);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  // Every value at once: recordings keep them, replays start from them.
  void replaceAll(const std::map<std::string, std::variant<int, float, std::string>, std::less<>>& values) {
    values_ = values;
    dirty_ = true;
  }

  // Writes pending changes now; false (and one warning) when the file cannot be written, and
  // false when it could not be read at start (it is then never written over).
  bool save();
  bool dirty() const { return dirty_; }
  // Every stored value by key, in key order (reports and recordings show them).
  const auto& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }

  // The default location: $XDG_DATA_HOME/dastrova or ~/.local/share/dastrova.
  static std::filesystem::path defaultDirectory();
  static constexpr const char* kFileName = "prefs.txt";

  // The file format, exposed for tools and tests.
  using Value = std::variant<int, float, std::string>;
  static std::string serialize(const std::map<std::string, Value, std::less<>>& values);
  // False when the text is damaged or truncated.
  static bool parse(std::string_view text, std::map<std::string, Value, std::less<>>& out);

 private:
  void load();
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;        // changes not yet written
  bool warnedWrite_ = false;  // the write failure was reported
  bool memoryOnly_ = false;   // the file exists but could not be read: never written this run
};

struct Prefs {
  static int getInt(std::string_view key, int fallback = 0);
  static float getFloat(std::string_view key, float fallback = 0);
  static std::string getString(std::string_view key, std::string_view fallback = "");
  static void setInt(std::string_view key, int v);
  static void setFloat(std::string_view key, float v);
  static void setString(std::string_view key, std::string_view v);
  static bool hasKey(std::string_view key);
  static void deleteKey(std::string_view key);
  static void save();
};

}  // namespace engine
