/*
 * Keeps int, float and string preferences in a map and mirrors it to a text file. The constructor
 * removes leftover temporaries, then reads and parses the file; a damaged one is moved aside.
 * Setters touch just the map and the dirty flag, and save writes the whole map through a temporary
 * file. The format is a header line, one line per entry and a closing count, which parse checks.
 * The static Prefs calls forward to the current runtime's store, so a runtime must exist.
 */
#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "dastrova-prefs 1";

// Keys and strings are percent-encoded so every entry stays on one line.
std::string encode(std::string_view s) {
  std::string o;
  for (unsigned char c : s) {
    // The space is encoded because it separates the fields of a line, the percent sign because it
    // starts an escape: "a b%" becomes "a%20b%25". Bytes from 0x80 up pass unchanged, so UTF-8
    // text stays readable.
    if (c <= 0x20 || c == '%' || c == 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      o += buf;
    } else {
      o += static_cast<char>(c);
    }
  }
  return o;
}

bool decode(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // The last index needed is i + 2: "%20" has size 3 and passes at i = 0, while "%2" is cut
    // short and fails.
    if (i + 2 >= s.size()) return false;
    int v = 0;
    auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + i + 3) return false;
    out += static_cast<char>(v);
    i += 2;
  }
  return true;
}

// The views point into text, which must outlive them. A final newline adds no empty line: "a\nb\n"
// gives "a" and "b".
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// Each write has its own temporary name, so two games sharing a data directory never write
// into one another's file: "prefs.txt.tmp-<pid>-<n>".
std::string temporarySuffix() {
  static std::atomic<uint64_t> counter{0};
  return ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool writeAll(int fd, const std::string& content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    // write may take fewer bytes than asked; p and left then move on and the loop sends the rest.
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool writeFileAtomically(const fs::path& file, const std::string& content) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // The temporary lies beside the target because rename replaces a file atomically only within one
  // filesystem.
  fs::path tmp = file;
  tmp += temporarySuffix();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The data is flushed before the rename; otherwise a crash could leave the real name on
  // incomplete content.
  bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
  // close stands first in the test so that the descriptor is released even when writing failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// Temporary files of writers that died mid-write; those of a running game are left to it.
void removeStaleTemporaries(const fs::path& file) {
  std::error_code ec;
  fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::string prefix = file.filename().string() + ".tmp";
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    long pid = 0;
    // "prefs.txt.tmp-123-0" leaves "-123-0" here, and from_chars stops at the second dash with pid
    // 123. A name without a pid counts as abandoned.
    bool named = rest.size() > 1 && rest[0] == '-' &&
                 std::from_chars(rest.data() + 1, rest.data() + rest.size(), pid).ec == std::errc();
    // Signal 0 sends nothing and just tests whether the process exists; EPERM means it does, under
    // another user. Pids of 0 and below are kept out because kill reads them as process groups.
    bool alive = named && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    if (!alive) fs::remove(it->path(), ec);
  }
}

// The whole file, or false with the reason.
bool readFile(const fs::path& file, std::string& out, std::string& why) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  out.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

// The map's order makes equal contents give equal text. An int 3 under "a b" becomes the header,
// "i a%20b 3" and "end 1".
std::string PrefsStore::serialize(const std::map<std::string, Value, std::less<>>& values) {
  std::string o(kHeader);
  o += '\n';
  for (auto& [k, v] : values) {
    if (auto* i = std::get_if<int>(&v)) {
      o += "i " + encode(k) + " " + std::to_string(*i) + "\n";
    } else if (auto* f = std::get_if<float>(&v)) {
      char buf[32];
      // to_chars gives the shortest text that reads back as the same float, whatever the locale.
      // 1.0f becomes "1", and the leading f tells it from an int.
      auto r = std::to_chars(buf, buf + sizeof buf, *f);
      o += "f " + encode(k) + " " + std::string(buf, r.ptr) + "\n";
    } else {
      o += "s " + encode(k) + " " + encode(std::get<std::string>(v)) + "\n";
    }
  }
  o += "end " + std::to_string(values.size()) + "\n";
  return o;
}

// On false, out may still hold the entries read before the fault, so a caller must discard them,
// as load does.
bool PrefsStore::parse(std::string_view text, std::map<std::string, Value, std::less<>>& out) {
  out.clear();
  auto lines = splitLines(text);
  if (lines.empty() || lines.front() != kHeader) return false;
  // The closing count proves the file was written to the end.
  if (text.empty() || text.back() != '\n') return false;
  size_t entries = 0;
  bool ended = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view l = lines[i];
    // Nothing may follow the closing line, not even an empty line.
    if (ended) return false;
    if (l.substr(0, 4) == "end ") {
      size_t n = 0;
      auto r = std::from_chars(l.data() + 4, l.data() + l.size(), n);
      // n is compared with the entry lines accepted so far, so a lost or added line is noticed
      // even when each remaining line parses.
      if (r.ec != std::errc() || r.ptr != l.data() + l.size() || n != entries) return false;
      ended = true;
      continue;
    }
    if (l.size() < 4 || l[1] != ' ') return false;
    size_t sp = l.find(' ', 2);
    if (sp == std::string_view::npos) return false;
    std::string key;
    if (!decode(l.substr(2, sp - 2), key)) return false;
    std::string_view rest = l.substr(sp + 1);
    const char* b = rest.data();
    const char* e = rest.data() + rest.size();
    switch (l[0]) {
      case 'i': {
        int v = 0;
        auto r = std::from_chars(b, e, v);
        // The number must fill the rest of the line, so "12x" is rejected instead of being read as
        // 12.
        if (r.ec != std::errc() || r.ptr != e) return false;
        out[key] = v;
        break;
      }
      case 'f': {
        float v = 0;
        auto r = std::from_chars(b, e, v);
        if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return false;
        out[key] = v;
        break;
      }
      case 's': {
        std::string v;
        if (!decode(rest, v)) return false;
        out[key] = v;
        break;
      }
      default:
        return false;
    }
    ++entries;
  }
  return ended;
}

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)) {
  if (!file_.empty()) load();
}

fs::path PrefsStore::defaultDirectory() {
  // An empty variable counts as unset. With neither variable set, the data goes to a directory
  // under the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "dastrova";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "dastrova";
  return fs::path(".") / "dastrova-data";
}

void PrefsStore::load() {
  removeStaleTemporaries(file_);
  std::error_code ec;
  bool exists = fs::exists(file_, ec);
  // Absence alone is no error: the store starts empty and the first save creates the file. With an
  // error code it is unknown whether the file exists, which the branch below treats as unreadable.
  if (!exists && !ec) return;
  std::string text, why = ec.message();
  if (ec || !readFile(file_, text, why)) {
    // Not damage: the file may be fine and only out of reach. It stays where it is, and this
    // run writes nothing over it.
    memoryOnly_ = true;
    Log::error("Preferences file " + file_.string() + " cannot be read (" + why +
               "); it is left as it is and preferences are kept in memory for this run");
    return;
  }
  if (parse(text, values_)) return;
  values_.clear();
  // Keep the damaged file aside for a bug report instead of overwriting it on the next save.
  auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  fs::path aside = file_;
  aside += ".damaged-" + std::to_string(stamp);
  fs::rename(file_, aside, ec);
  if (ec)
    Log::warning("Preferences file " + file_.string() + " is damaged; starting with empty preferences (it could not " +
                 "be kept aside: " + ec.message() + ")");
  else
    Log::warning("Preferences file " + file_.string() + " is damaged; starting with empty preferences (kept as " +
                 aside.filename().string() + ")");
}

template <class T>
static T lookup(const std::map<std::string, PrefsStore::Value, std::less<>>& values, std::string_view key, T fallback) {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  // Types are not converted: after setInt("a", 3), getFloat("a", 1) returns the fallback 1,
  // although hasKey("a") is true.
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return fallback;
}

int PrefsStore::getInt(std::string_view key, int fallback) const { return lookup(values_, key, fallback); }
float PrefsStore::getFloat(std::string_view key, float fallback) const { return lookup(values_, key, fallback); }
std::string PrefsStore::getString(std::string_view key, std::string_view fallback) const {
  return lookup(values_, key, std::string(fallback));
}

void PrefsStore::setInt(std::string_view key, int v) {
  values_[std::string(key)] = v;
  dirty_ = true;
}
void PrefsStore::setFloat(std::string_view key, float v) {
  // The file holds finite numbers only; storing another would make the whole file read as damaged.
  if (!std::isfinite(v)) {
    Log::warning("Preferences key \"" + std::string(key) + "\" keeps its value: a non-finite number is not stored");
    return;
  }
  values_[std::string(key)] = v;
  dirty_ = true;
}
void PrefsStore::setString(std::string_view key, std::string_view v) {
  values_[std::string(key)] = std::string(v);
  dirty_ = true;
}
bool PrefsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void PrefsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key leaves dirty_ alone and so causes no write.
  if (it != values_.end()) {
    values_.erase(it);
    dirty_ = true;
  }
}
void PrefsStore::deleteAll() {
  values_.clear();
  dirty_ = true;
}

bool PrefsStore::save() {
  if (!dirty_) return true;
  // With no path there is nothing to write; clearing the flag stops the frame loop from calling
  // save again until the next change.
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  // The flag is cleared here too, but false tells the caller that the values will not outlast this
  // run.
  if (memoryOnly_) {
    dirty_ = false;
    return false;
  }
  if (!writeFileAtomically(file_, serialize(values_))) {
    // dirty_ stays true on failure, so Runtime::frame tries again at the end of the next frame;
    // warnedWrite_ keeps that from logging a warning every frame.
    if (!warnedWrite_) Log::warning("Preferences could not be written to " + file_.string());
    warnedWrite_ = true;
    return false;
  }
  dirty_ = false;
  return true;
}

int Prefs::getInt(std::string_view key, int fallback) { return Runtime::current().prefs().getInt(key, fallback); }
float Prefs::getFloat(std::string_view key, float fallback) {
  return Runtime::current().prefs().getFloat(key, fallback);
}
std::string Prefs::getString(std::string_view key, std::string_view fallback) {
  return Runtime::current().prefs().getString(key, fallback);
}
void Prefs::setInt(std::string_view key, int v) { Runtime::current().prefs().setInt(key, v); }
void Prefs::setFloat(std::string_view key, float v) { Runtime::current().prefs().setFloat(key, v); }
void Prefs::setString(std::string_view key, std::string_view v) { Runtime::current().prefs().setString(key, v); }
bool Prefs::hasKey(std::string_view key) { return Runtime::current().prefs().hasKey(key); }
void Prefs::deleteKey(std::string_view key) { Runtime::current().prefs().deleteKey(key); }
void Prefs::save() { Runtime::current().prefs().save(); }

}  // namespace engine
