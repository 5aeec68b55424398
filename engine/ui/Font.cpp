/*
 * Loads font files on request and hands out indices into faces_, which stay valid for the
 * library's life because faces are removed only in the destructor. find() resolves a name to a
 * path, opens the file with both FreeType, for rasterising, and HarfBuzz, for shaping, and
 * remembers the outcome. The chain functions build fallback lists on top of find(). FontFace owns
 * the native objects of one font, and the library owns FreeType itself.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/FontInternal.h"

namespace engine {

namespace {
struct KnownFont {
  const char* name;
  const char* path;
};
constexpr KnownFont kKnownFonts[] = {
    {"NotoSans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
    {"NotoSansBold", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
    {"NotoSansArabic", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"},
    {"NotoSansArabicBold", "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"},
    {"Nazli", "/usr/share/fonts/truetype/farsiweb/nazli.ttf"},
    {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
};
}  // namespace

// Creates the shaping font for a size once and keeps it; the face owns it, so callers must not
// destroy it. The scale is in 64ths of a pixel: size 20 gives 1280.
hb_font_t* FontFace::font(int pixelSize) {
  auto it = sized.find(pixelSize);
  if (it != sized.end()) return it->second;
  hb_font_t* f = hb_font_create(hbFace);
  hb_font_set_scale(f, pixelSize * 64, pixelSize * 64);
  sized.emplace(pixelSize, f);
  return f;
}

// A FreeType face holds one current size, shared by all its users, so this must run before loading
// a glyph. The width of 0 means the same as the height.
void FontFace::useFtSize(int pixelSize) {
  if (ftPixelSize == pixelSize) return;
  FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize));
  ftPixelSize = pixelSize;
}

FontFace::~FontFace() {
  for (auto& [size, f] : sized) hb_font_destroy(f);
  if (hbFace) hb_face_destroy(hbFace);
  if (ft) FT_Done_Face(ft);
}

FontLibrary::FontLibrary() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) Log::error("FreeType could not start: texts will not be drawn");
  ftLibrary_ = lib;
}

FontLibrary::~FontLibrary() {
  // Faces must go before FreeType shuts down. Left to member destruction, they would be released
  // after the library they belong to.
  faces_.clear();
  if (ftLibrary_) FT_Done_FreeType(static_cast<FT_Library>(ftLibrary_));
}

std::string FontLibrary::pathFor(std::string_view nameOrPath) {
  for (const KnownFont& k : kKnownFonts)
    if (nameOrPath == k.name) return k.path;
  return std::string(nameOrPath);
}

const std::string& FontLibrary::path(int index) const { return faces_[static_cast<size_t>(index)]->path; }

int FontLibrary::find(std::string_view nameOrPath) {
  // Failures are stored too, as -1, so a missing font is looked for and logged once per name. The
  // key is the text asked for, so a family name and its path are separate entries.
  for (const Entry& e : byName_)
    if (e.key == nameOrPath) return e.index;
  std::string path = pathFor(nameOrPath);
  int index = -1;
  FT_Face ft = nullptr;
  if (!ftLibrary_ || !std::filesystem::exists(path)) {
    Log::error("Font file missing: " + path);
  } else if (FT_New_Face(static_cast<FT_Library>(ftLibrary_), path.c_str(), 0, &ft) != 0) {
    Log::error("Font file unreadable: " + path);
  } else {
    auto face = std::make_unique<FontFace>();
    face->path = path;
    face->ft = ft;
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    face->hbFace = hb_face_create(blob, 0);
    // The HarfBuzz face holds its own reference to the blob; this drops just ours.
    hb_blob_destroy(blob);
    index = static_cast<int>(faces_.size());
    faces_.push_back(std::move(face));
  }
  byName_.push_back({std::string(nameOrPath), index});
  return index;
}

// Fonts that fail to load are left out and repeats are dropped, so a preferred font that is also
// in the list is tried once, at the front. The result can be empty.
std::vector<int> FontLibrary::chain(std::initializer_list<const char*> names, int preferred) {
  std::vector<int> out;
  if (preferred >= 0) out.push_back(preferred);
  for (const char* n : names) {
    int i = find(n);
    if (i >= 0 && std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
  }
  return out;
}

std::vector<int> FontLibrary::arabicChain(int preferred) {
  return chain({"NotoSansArabic", "Nazli", "DejaVuSans"}, preferred);
}

std::vector<int> FontLibrary::latinChain(int preferred) {
  return chain({"NotoSans", "DejaVuSans", "Nazli"}, preferred);
}

// Gives -1 when neither font loads.
int FontLibrary::defaultFont() {
  int i = find("NotoSans");
  return i >= 0 ? i : find("DejaVuSans");
}

}  // namespace engine
