#pragma once
// Turns UTF-8 text into positioned glyphs: bidi paragraphs (FriBidi), runs of one direction
// and script shaped in logical order (HarfBuzz) with per-run font fallback, runs reordered
// visually per line, greedy wrapping. Results are cached per (text, font, size, width).

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Font.h"

namespace engine {

struct ShapedGlyph {
  int font = -1;         // index in the font library
  uint32_t glyph = 0;    // glyph id in that font (0: missing everywhere, drawn as a box)
  uint32_t cluster = 0;  // index of the first code point of the glyph's cluster in its paragraph
  float x = 0, y = 0;    // pen position in pixels: x from the line's visual left, y up from the baseline
  float advance = 0;
  bool missing = false;
};

struct TextLine {
  size_t firstGlyph = 0, glyphCount = 0;
  float width = 0;     // pixels
  float baseline = 0;  // pixels below the top of the text block (positive down)
  bool rtl = false;    // the paragraph runs right to left
};

struct TextLayout {
  std::vector<ShapedGlyph> glyphs;
  std::vector<TextLine> lines;
  float width = 0, height = 0;  // pixels
  float ascent = 0, descent = 0, lineHeight = 0;
  bool invalidUtf8 = false;
};

struct TextStyle {
  std::string font;  // preferred font family or path; empty for the default chains
  int pixelSize = 16;
  float wrapWidth = 0;  // pixels; 0 or less keeps each paragraph on one line
  float lineSpacing = 1;
};

// Decodes UTF-8; each invalid byte sequence becomes U+FFFD. Returns false when any was invalid.
bool decodeUtf8(std::string_view text, std::u32string& out);

class TextShaper {
 public:
  explicit TextShaper(FontLibrary& fonts) : fonts_(fonts) {}

  // A cached layout (shared with every text that shows the same string in the same style).
  std::shared_ptr<const TextLayout> layout(std::string_view utf8, const TextStyle& style);
  // Lays out without the cache.
  TextLayout shape(std::string_view utf8, const TextStyle& style);

  FontLibrary& fonts() { return fonts_; }
  // How many layouts were computed (not served from the cache).
  uint64_t shapeCount() const { return shapeCount_; }

 private:
  struct Run {
    size_t start, length;
    int level;
    bool arabic;
  };
  void layoutParagraph(const std::u32string& cps, const TextStyle& style, int preferred, TextLayout& out);
  void shapeRun(const std::u32string& cps, size_t start, size_t length, bool rtl, bool arabic,
                const std::vector<int>& chain, size_t chainIndex, int pixelSize, std::vector<ShapedGlyph>& out);

  FontLibrary& fonts_;
  uint64_t shapeCount_ = 0;
  using Key = std::string;
  std::list<std::pair<Key, std::shared_ptr<const TextLayout>>> lru_;
  std::unordered_map<Key, decltype(lru_)::iterator> cache_;
};

}  // namespace engine
