/*
 * Turns UTF-8 text into lines of positioned glyphs. layout() answers from a least-recently-used
 * cache and calls shape() on a miss. shape() decodes the text, takes the line metrics from one
 * font and hands the paragraphs in turn to layoutParagraph(), which appends lines and glyphs to
 * the shared TextLayout. There the paragraph is split into runs by bidi level and script, broken
 * into lines, shaped by shapeRun() and put in visual order. Character positions and glyph clusters
 * are indices into the paragraph, not into the whole text.
 */
#include "engine/ui/TextShaper.h"

#include <fribidi.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/FontInternal.h"

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
constexpr size_t kCachedLayouts = 512;
// Ascent and descent, as fractions of the size, when no font could be loaded at all.
constexpr float kFallbackAscent = 0.8f, kFallbackDescent = -0.2f;

bool isArabicScript(hb_script_t s) { return s == HB_SCRIPT_ARABIC || s == HB_SCRIPT_SYRIAC; }
bool isNeutralScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}
// Zero width space (U+200B) counts as a break too, so text without visible spaces can still be
// given places to wrap.
bool isBreakSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x200B; }
}  // namespace

// Works from the lead byte, which gives the number of continuation bytes and the smallest code
// point allowed at that length. E2 82 AC has two continuation bytes and gives 0x2, 0x82, then
// 0x20AC. Previous contents of out are dropped.
bool decodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  bool valid = true;
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      valid = false;
      ++i;
      continue;
    }
    size_t j = 1;
    for (; j <= static_cast<size_t>(extra); ++j) {
      if (i + j >= s.size() || (static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) break;
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
    }
    // An early stop leaves j at or below extra, which marks a truncated sequence. The other tests
    // refuse overlong forms, values past Unicode's end and surrogates: C0 80 decodes to 0, below
    // its minimum of 0x80, and becomes one replacement character.
    if (j <= static_cast<size_t>(extra) || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      valid = false;
      // The byte that stopped the sequence is not skipped: in E2 82 41 the first two bytes become
      // one U+FFFD and 41 is then read as "A".
      i += j;  // skip the lead byte and the continuation bytes that were read
      continue;
    }
    out.push_back(cp);
    i += j;
  }
  return valid;
}

std::shared_ptr<const TextLayout> TextShaper::layout(std::string_view utf8, const TextStyle& style) {
  // Every style field that affects shaping must be part of the key, or texts in different styles
  // would share a layout. The unit separator keeps neighbouring numbers apart, so size 1 with
  // width 23 differs from size 12 with width 3.
  Key key = style.font + '\x1f' + std::to_string(style.pixelSize) + '\x1f' + std::to_string(style.wrapWidth) + '\x1f' +
            std::to_string(style.lineSpacing) + '\x1f' + std::string(utf8);
  if (auto it = cache_.find(key); it != cache_.end()) {
    // Splicing moves the entry to the front without invalidating list iterators, so those held in
    // cache_ stay good.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->second;
  }
  auto made = std::make_shared<const TextLayout>(shape(utf8, style));
  lru_.emplace_front(key, made);
  cache_[key] = lru_.begin();
  // The 513th layout pushes out the least recently used one. The map entry goes first because its
  // key is read from the list node. Callers still holding the evicted layout keep it alive through
  // their shared pointer.
  if (lru_.size() > kCachedLayouts) {
    cache_.erase(lru_.back().first);
    lru_.pop_back();
  }
  return made;
}

TextLayout TextShaper::shape(std::string_view utf8, const TextStyle& style) {
  ++shapeCount_;
  TextLayout out;
  std::u32string cps;
  if (!decodeUtf8(utf8, cps)) {
    out.invalidUtf8 = true;
    Log::warningOnce("ui-utf8:" + std::string(utf8),
                     "Text is not valid UTF-8 and is shown with replacement glyphs: \"" + std::string(utf8) + "\"");
  }
  // A size of zero or less is shaped at one pixel; layoutParagraph() applies the same clamp, so
  // metrics and glyphs agree.
  int px = std::max(1, style.pixelSize);
  int preferred = style.font.empty() ? -1 : fonts_.find(style.font);
  // One font sets the metrics for the whole text, even where fallback fonts supply glyphs, so line
  // spacing stays even. Font values are in 64ths of a pixel: an ascender of 1024 is 16 pixels.
  // Descent is negative below the baseline, hence the subtraction.
  int metricFont = preferred >= 0 ? preferred : fonts_.defaultFont();
  if (metricFont >= 0) {
    hb_font_extents_t ext{};
    hb_font_get_h_extents(fonts_.face(metricFont).font(px), &ext);
    out.ascent = static_cast<float>(ext.ascender) / 64.0f;
    out.descent = static_cast<float>(ext.descender) / 64.0f;
    out.lineHeight = (out.ascent - out.descent + static_cast<float>(ext.line_gap) / 64.0f) * style.lineSpacing;
  } else {
    out.ascent = kFallbackAscent * static_cast<float>(px);
    out.descent = kFallbackDescent * static_cast<float>(px);
    out.lineHeight = (out.ascent - out.descent) * style.lineSpacing;
  }
  // Paragraphs are bidi-resolved on their own.
  size_t start = 0;
  // A trailing newline leaves an empty last paragraph, so "a\n" makes two lines and an empty
  // string makes one. A carriage return before the newline is dropped.
  while (true) {
    size_t nl = cps.find(U'\n', start);
    std::u32string para = cps.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    if (!para.empty() && para.back() == U'\r') para.pop_back();
    layoutParagraph(para, style, preferred, out);
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  for (size_t i = 0; i < out.lines.size(); ++i) {
    out.lines[i].baseline = out.ascent + static_cast<float>(i) * out.lineHeight;
    out.width = std::max(out.width, out.lines[i].width);
  }
  // Line height counts between baselines, and the last line adds its own ascent and descent. Three
  // lines with height 20, ascent 15 and descent -5 take 20 * 2 + 15 + 5 = 60 pixels.
  out.height =
      out.lines.empty() ? 0 : out.lineHeight * static_cast<float>(out.lines.size() - 1) + out.ascent - out.descent;
  return out;
}

void TextShaper::layoutParagraph(const std::u32string& cps, const TextStyle& style, int preferred, TextLayout& out) {
  const size_t n = cps.size();
  const int px = std::max(1, style.pixelSize);
  // A blank paragraph still gets a line, so it takes up height. Returning here also protects the n
  // - 1 expressions below, which would wrap around at zero.
  if (n == 0) {
    TextLine line;
    line.firstGlyph = out.glyphs.size();
    out.lines.push_back(line);
    return;
  }
  // Embedding levels of the paragraph; its direction comes from its first strong character.
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  const auto* str = reinterpret_cast<const FriBidiChar*>(cps.data());
  fribidi_get_bidi_types(str, static_cast<FriBidiStrIndex>(n), types.data());
  fribidi_get_bracket_types(str, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_ON;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &base,
                                           levels.data()))
    std::fill(levels.begin(), levels.end(), 0);
  const bool paragraphRtl = FRIBIDI_IS_RTL(base);

  // Runs of one level and one script family; neutral characters join their neighbours' script.
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
  // Per character: 1 for Arabic or Syriac, 0 for another script, -1 while still neutral.
  std::vector<int> arabic(n, -1);
  for (size_t i = 0; i < n; ++i) {
    hb_script_t s = hb_unicode_script(uf, cps[i]);
    if (!isNeutralScript(s)) arabic[i] = isArabicScript(s) ? 1 : 0;
  }
  // Neutrals first take the script before them, then, in the backward pass, the one after them.
  // The level must match: digits after Arabic letters sit on a higher level, stay at -1 and so go
  // to the non-Arabic fonts.
  for (size_t i = 1; i < n; ++i)
    if (arabic[i] < 0 && levels[i] == levels[i - 1]) arabic[i] = arabic[i - 1];
  for (size_t i = n - 1; i-- > 0;)
    if (arabic[i] < 0 && levels[i] == levels[i + 1]) arabic[i] = arabic[i + 1];
  std::vector<Run> runs;
  for (size_t i = 0; i < n; ++i) {
    bool ar = arabic[i] == 1;
    if (runs.empty() || runs.back().level != levels[i] || runs.back().arabic != ar) {
      runs.push_back({i, 1, levels[i], ar});
    } else {
      ++runs.back().length;
    }
  }
  const std::vector<int> arabicFonts = fonts_.arabicChain(preferred);
  const std::vector<int> latinFonts = fonts_.latinChain(preferred);
  auto shapeRange = [&](const Run& r, size_t from, size_t to, std::vector<ShapedGlyph>& glyphs) {
    shapeRun(cps, from, to - from, (r.level & 1) != 0, r.arabic, r.arabic ? arabicFonts : latinFonts, 0, px, glyphs);
  };

  // Line breaks (logical ranges) from the advances of the whole paragraph.
  std::vector<std::pair<size_t, size_t>> lineRanges;
  if (style.wrapWidth > 0) {
    // Advances are summed by cluster. A ligature's whole width lands on its first character and
    // the others count zero, while marks sharing a cluster add to it.
    std::vector<float> advance(n, 0);
    for (const Run& r : runs) {
      std::vector<ShapedGlyph> g;
      shapeRange(r, r.start, r.start + r.length, g);
      for (const ShapedGlyph& sg : g) advance[std::min<size_t>(sg.cluster, n - 1)] += sg.advance;
    }
    size_t lineStart = 0, lastBreak = 0;
    float width = 0, widthAtBreak = 0;
    // Greedy wrapping: on overflow the line ends after the last break space and the rest carries
    // over. At 10 pixels a character and a limit of 50, "aaa bbb" reaches 60 at the second b; the
    // line ends after the space (40) and the next starts with 20. A word longer than the limit
    // runs past it, as there is no break inside it.
    for (size_t i = 0; i < n; ++i) {
      width += advance[i];
      if (isBreakSpace(cps[i])) {
        lastBreak = i + 1;
        widthAtBreak = width;
        continue;
      }
      if (width > style.wrapWidth && lastBreak > lineStart) {
        lineRanges.push_back({lineStart, lastBreak});
        lineStart = lastBreak;
        width -= widthAtBreak;
      }
    }
    lineRanges.push_back({lineStart, n});
  } else {
    lineRanges.push_back({0, n});
  }

  for (auto [ls, le] : lineRanges) {
    // Spaces at a wrapped line's end take no room.
    size_t end = le;
    while (end > ls && isBreakSpace(cps[end - 1]) && le != n) --end;
    std::vector<std::pair<int, std::vector<ShapedGlyph>>> pieces;
    for (const Run& r : runs) {
      size_t a = std::max(ls, r.start), b = std::min(end, r.start + r.length);
      if (a >= b) continue;
      pieces.push_back({r.level, {}});
      shapeRange(r, a, b, pieces.back().second);
    }
    // Visual order: from the highest level down to the lowest odd one, reverse each stretch of
    // pieces at that level or above.
    int maxLevel = 0, minOdd = 1000;
    for (auto& p : pieces) {
      maxLevel = std::max(maxLevel, p.first);
      if (p.first & 1) minOdd = std::min(minOdd, p.first);
    }
    // For levels 1, 2, 1, level 2 reverses the middle piece alone and level 1 reverses all three,
    // giving third, second, first. Glyphs inside a piece are left alone, as HarfBuzz already
    // returns right-to-left runs in visual order. Without an odd level, minOdd stays at 1000 and
    // nothing moves.
    for (int lev = maxLevel; lev >= minOdd && lev > 0; --lev) {
      for (size_t i = 0; i < pieces.size();) {
        if (pieces[i].first < lev) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < pieces.size() && pieces[j].first >= lev) ++j;
        std::reverse(pieces.begin() + static_cast<long>(i), pieces.begin() + static_cast<long>(j));
        i = j;
      }
    }
    TextLine line;
    line.firstGlyph = out.glyphs.size();
    line.rtl = paragraphRtl;
    float pen = 0;
    for (auto& p : pieces) {
      for (ShapedGlyph g : p.second) {
        // Until now x held just the glyph's own offset. With advances 10 and 12 and an offset of 1
        // on the second glyph, the positions are 0 and 11 and the line width is 22.
        g.x += pen;
        pen += g.advance;
        out.glyphs.push_back(g);
      }
    }
    line.glyphCount = out.glyphs.size() - line.firstGlyph;
    line.width = pen;
    out.lines.push_back(line);
  }
}

// Shapes one range with one font of the chain and calls itself with the next font for stretches
// this one lacks. Glyphs are appended left to right, so a fallback stretch lands in its place
// among its neighbours.
void TextShaper::shapeRun(const std::u32string& cps, size_t start, size_t length, bool rtl, bool arabic,
                          const std::vector<int>& chain, size_t chainIndex, int pixelSize,
                          std::vector<ShapedGlyph>& out) {
  // Reached only with an empty chain, since the last font keeps its missing glyphs instead of
  // passing them on. Right-to-left boxes go out from the last character: start 4, length 3 gives
  // 6, 5, 4.
  if (chainIndex >= chain.size()) {
    // No font at all: one box per character.
    for (size_t i = 0; i < length; ++i) {
      size_t k = rtl ? start + length - 1 - i : start + i;
      out.push_back({-1, 0, static_cast<uint32_t>(k), 0, 0, 0.5f * static_cast<float>(pixelSize), true});
    }
    return;
  }
  const int fontIndex = chain[chainIndex];
  hb_buffer_t* buf = hb_buffer_create();
  // The whole paragraph is passed with the range marked inside it, so Arabic letters at the
  // range's edges join according to their real neighbours, and clusters come back as paragraph
  // indices.
  hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(cps.data()), static_cast<int>(cps.size()),
                      static_cast<unsigned>(start), static_cast<int>(length));
  hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buf, arabic ? HB_SCRIPT_ARABIC : HB_SCRIPT_LATIN);
  hb_buffer_set_language(buf, hb_language_from_string(arabic ? "fa" : "en", -1));
  hb_shape(fonts_.face(fontIndex).font(pixelSize), buf, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
  const bool lastFont = chainIndex + 1 >= chain.size();
  for (unsigned i = 0; i < count;) {
    if (info[i].codepoint != 0 || lastFont) {
      out.push_back({fontIndex, info[i].codepoint, info[i].cluster, static_cast<float>(pos[i].x_offset) / 64.0f,
                     static_cast<float>(pos[i].y_offset) / 64.0f, static_cast<float>(pos[i].x_advance) / 64.0f,
                     info[i].codepoint == 0});
      ++i;
      continue;
    }
    // A stretch this font lacks: shape those characters with the next font of the chain.
    unsigned j = i;
    // Clusters fall from left to right in right-to-left runs, so both ends of the stretch are
    // searched for rather than read off its first and last glyph.
    uint32_t lo = info[i].cluster, hi = info[i].cluster;
    while (j < count && info[j].codepoint == 0) {
      lo = std::min(lo, info[j].cluster);
      hi = std::max(hi, info[j].cluster);
      ++j;
    }
    // The stretch ends where the next higher cluster begins, or at the end of the range. With
    // clusters 2 and 3 missing and the next at 5, characters 2 to 4 are reshaped, including one
    // merged into cluster 3.
    auto end = static_cast<uint32_t>(start + length);
    for (unsigned k = 0; k < count; ++k)
      if (info[k].cluster > hi) end = std::min(end, info[k].cluster);
    shapeRun(cps, lo, end - lo, rtl, arabic, chain, chainIndex + 1, pixelSize, out);
    i = j;
  }
  hb_buffer_destroy(buf);
}

}  // namespace engine
