#pragma once
// The UI's font files: loaded on first use, looked up by family name or path, and grouped into
// fallback chains per script. HarfBuzz and FreeType stay behind this header.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FontFace;

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // "NotoSans", "NotoSansArabic", "Nazli", "DejaVuSans", or a path to a font file. -1 when the
  // file is missing or unreadable; that is logged once as an error naming the file.
  int find(std::string_view nameOrPath);
  // Fonts to try, in order, for Arabic-script text and for everything else (Latin, digits).
  // A preferred font (>= 0) goes first.
  std::vector<int> arabicChain(int preferred = -1);
  std::vector<int> latinChain(int preferred = -1);
  // The font whose metrics size lines when a text names none.
  int defaultFont();

  FontFace& face(int index) { return *faces_[static_cast<size_t>(index)]; }
  const std::string& path(int index) const;
  int count() const { return static_cast<int>(faces_.size()); }

  // The file behind a family name (the name itself when it is not a known family).
  static std::string pathFor(std::string_view nameOrPath);

 private:
  std::vector<int> chain(std::initializer_list<const char*> names, int preferred);
  struct Entry {
    std::string key;
    int index;
  };
  void* ftLibrary_ = nullptr;
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::vector<Entry> byName_;
};

}  // namespace engine
