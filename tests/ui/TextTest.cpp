#include <hb.h>

#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "engine/ui/FontInternal.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextShaper.h"

using namespace engine;
using uitest::UiTest;

namespace {
constexpr int kPx = 48;

struct Expected {
  int font;
  uint32_t glyph, cluster;
  friend bool operator==(const Expected&, const Expected&) = default;
};

std::ostream& operator<<(std::ostream& o, const Expected& e) {
  return o << "{font " << e.font << ", glyph " << e.glyph << ", cluster " << e.cluster << "}";
}

// HarfBuzz's own output for one run of a string, shaped with the run's neighbours as context.
std::vector<Expected> harfbuzz(FontLibrary& fonts, int font, const std::u32string& text, size_t start, size_t length,
                               bool rtl, bool arabic) {
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                      static_cast<unsigned>(start), static_cast<int>(length));
  hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buf, arabic ? HB_SCRIPT_ARABIC : HB_SCRIPT_LATIN);
  hb_buffer_set_language(buf, hb_language_from_string(arabic ? "fa" : "en", -1));
  hb_shape(fonts.face(font).font(kPx), buf, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  std::vector<Expected> out;
  for (unsigned i = 0; i < n; ++i) out.push_back({font, info[i].codepoint, info[i].cluster});
  hb_buffer_destroy(buf);
  return out;
}

std::vector<Expected> glyphsOf(const TextLayout& l) {
  std::vector<Expected> out;
  for (const ShapedGlyph& g : l.glyphs) out.push_back({g.font, g.glyph, g.cluster});
  return out;
}

std::u32string u32(std::string_view s) {
  std::u32string out;
  decodeUtf8(s, out);
  return out;
}
}  // namespace

class TextTest : public UiTest {
 protected:
  FontLibrary fonts;
  TextShaper shaper{fonts};
  TextStyle style{"", kPx, 0, 1};
};

TEST_F(TextTest, DastrovaShapesRightToLeftWithJoinedForms) {
  const std::string word = "دستروا";
  TextLayout l = shaper.shape(word, style);
  int arabic = fonts.find("NotoSansArabic");
  ASSERT_GE(arabic, 0);
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_TRUE(l.lines[0].rtl);
  EXPECT_EQ(glyphsOf(l), harfbuzz(fonts, arabic, u32(word), 0, 6, true, true));
  // Visual order runs from the last letter on the left to the first on the right.
  ASSERT_EQ(l.glyphs.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(l.glyphs[i].cluster, 5 - i);
  // Seen joined: the seen and the teh inside the word are not their isolated forms.
  TextLayout seen = shaper.shape("س", style), teh = shaper.shape("ت", style);
  EXPECT_NE(l.glyphs[4].glyph, seen.glyphs[0].glyph);
  EXPECT_NE(l.glyphs[3].glyph, teh.glyphs[0].glyph);
  // Dal does not join to the next letter: alone or in the word it looks the same.
  EXPECT_EQ(l.glyphs[5].glyph, shaper.shape("د", style).glyphs[0].glyph);
  EXPECT_GT(l.width, 0);
}

TEST_F(TextTest, MixedFarsiEnglishAndDigitsKeepEachRunsDirection) {
  // "Motor Honda model 2024": a right-to-left paragraph with a Latin word and a number.
  const std::string line = "موتور Honda مدل 2024";
  const std::u32string cps = u32(line);
  TextLayout l = shaper.shape(line, style);
  int arabic = fonts.find("NotoSansArabic"), latin = fonts.find("NotoSans");
  // Runs in logical order: "موتور " [0,6), "Honda" [6,11), " مدل " [11,16), "2024" [16,20);
  // shown left to right as the number, " مدل ", "Honda", "موتور ".
  std::vector<Expected> expected;
  for (auto part : {harfbuzz(fonts, latin, cps, 16, 4, false, false), harfbuzz(fonts, arabic, cps, 11, 5, true, true),
                    harfbuzz(fonts, latin, cps, 6, 5, false, false), harfbuzz(fonts, arabic, cps, 0, 6, true, true)})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(glyphsOf(l), expected);
  // Pen positions grow left to right across the runs.
  for (size_t i = 1; i < l.glyphs.size(); ++i) EXPECT_GE(l.glyphs[i].x, l.glyphs[i - 1].x - 1e-3f);
  // An English paragraph with a Farsi word runs left to right.
  TextLayout en = shaper.shape("Ride دستروا now", style);
  EXPECT_FALSE(en.lines[0].rtl);
  EXPECT_EQ(en.glyphs.front().cluster, 0u);
}

TEST_F(TextTest, MissingGlyphsFallBackToTheNextFontThenToABox) {
  int noto = fonts.find("NotoSans"), dejavu = fonts.find("DejaVuSans");
  hb_codepoint_t g = 0;
  // The white chess king is in DejaVu Sans but not in Noto Sans.
  ASSERT_FALSE(hb_font_get_nominal_glyph(fonts.face(noto).font(kPx), 0x2654, &g));
  ASSERT_TRUE(hb_font_get_nominal_glyph(fonts.face(dejavu).font(kPx), 0x2654, &g));
  TextLayout l = shaper.shape("a\u2654b\U0010FFFD", style);
  ASSERT_EQ(l.glyphs.size(), 4u);
  EXPECT_EQ(l.glyphs[0].font, noto);
  EXPECT_EQ(l.glyphs[1].font, dejavu);
  EXPECT_FALSE(l.glyphs[1].missing);
  EXPECT_EQ(l.glyphs[2].font, noto);
  EXPECT_TRUE(l.glyphs[3].missing);
  EXPECT_GT(l.glyphs[3].advance, 0);
}

TEST_F(TextTest, InvalidUtf8BecomesReplacementGlyphsWithOneWarning) {
  const struct {
    std::string in;
    std::u32string out;
    bool valid;
  } cases[] = {
      {"ab", U"ab", true},
      {"\xD8\xAF", U"\u062F", true},
      {"a\xFF"
       "b",
       U"a\uFFFDb", false},
      {"\xE2\x82", U"\uFFFD", false},        // cut short
      {"\xC0\xAF", U"\uFFFD", false},        // overlong
      {"\xED\xA0\x80z", U"\uFFFDz", false},  // a surrogate
  };
  for (auto& c : cases) {
    std::u32string got;
    EXPECT_EQ(decodeUtf8(c.in, got), c.valid) << c.in;
    EXPECT_EQ(got, c.out) << c.in;
  }
  Text& t = addText(root(), "Bad", {{0.5f, 0.5f}, {0, 0}, {800, 100}}, "ok\xFF\xFEok", 40);
  DrawList list;
  for (int i = 0; i < 3; ++i) scene->system<UiSystem>().buildDrawList(list);
  EXPECT_TRUE(t.layout().invalidUtf8);
  EXPECT_EQ(t.layout().glyphs.size(), 6u);
  size_t warnings = 0;
  for (auto& line : rt.log().lines())
    if (line.text.find("not valid UTF-8") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);
}

TEST_F(TextTest, UnchangedTextIsNotReshapedEachFrame) {
  Text& t = addText(root(), "Speed", {{0.5f, 0.5f}, {0, 0}, {400, 100}}, "99", 40);
  TextShaper& s = scene->system<UiSystem>().shaper();
  DrawList list;
  scene->system<UiSystem>().buildDrawList(list);
  uint64_t after = s.shapeCount();
  for (int i = 0; i < 5; ++i) scene->system<UiSystem>().buildDrawList(list);
  EXPECT_EQ(s.shapeCount(), after);
  EXPECT_FALSE(list.vertices.empty());
  t.text = "100";
  scene->system<UiSystem>().buildDrawList(list);
  EXPECT_EQ(s.shapeCount(), after + 1);
  // A second label with the same string and style shares the cached layout.
  addText(root(), "Speed2", {{0.5f, 0.5f}, {0, 200}, {400, 100}}, "100", 40);
  scene->system<UiSystem>().buildDrawList(list);
  EXPECT_EQ(s.shapeCount(), after + 1);
}

TEST_F(TextTest, WrappingBreaksAtSpacesInLogicalOrder) {
  TextStyle narrow = style;
  narrow.wrapWidth = 300;
  TextLayout en = shaper.shape("the quick brown fox jumps over the lazy dog", narrow);
  ASSERT_GT(en.lines.size(), 1u);
  for (const TextLine& line : en.lines) EXPECT_LE(line.width, 300);
  TextLayout fa = shaper.shape("سرعت موتور در این بازی خیلی زیاد است", narrow);
  ASSERT_GT(fa.lines.size(), 1u);
  // The first words are on the first line; each line reads right to left.
  const TextLine& first = fa.lines[0];
  const TextLine& second = fa.lines[1];
  EXPECT_TRUE(first.rtl);
  EXPECT_EQ(fa.glyphs[first.firstGlyph + first.glyphCount - 1].cluster, 0u);
  EXPECT_GT(fa.glyphs[second.firstGlyph + second.glyphCount - 1].cluster, fa.glyphs[first.firstGlyph].cluster);
  EXPECT_GT(fa.height, fa.lineHeight);
}

TEST_F(TextTest, AMissingFontFileIsAnErrorNamingIt) {
  EXPECT_EQ(fonts.find("/nonexistent/Missing.ttf"), -1);
  EXPECT_EQ(fonts.find("/nonexistent/Missing.ttf"), -1);
  EXPECT_EQ(rt.log().count("Font file missing: /nonexistent/Missing.ttf"), 1u);
  // A text naming it still draws with the default chains.
  TextStyle s = style;
  s.font = "/nonexistent/Missing.ttf";
  TextLayout l = shaper.shape("دستروا", s);
  EXPECT_EQ(l.glyphs.size(), 6u);
  EXPECT_FALSE(l.glyphs[0].missing);
}

TEST_F(TextTest, AFullAtlasStartsOverAndKeepsServingGlyphs) {
  GlyphAtlas small(fonts, 64);
  int noto = fonts.find("NotoSans");
  uint64_t start = small.generation();
  TextLayout l = shaper.shape("ABCDEFGHIJKLMNOPQRSTUVWXYZ", style);
  for (const ShapedGlyph& g : l.glyphs) {
    const AtlasGlyph& a = small.glyph(noto, g.glyph, kPx, false);
    EXPECT_GT(a.width, 0);
    EXPECT_LE(a.uv.x + a.uv.width, 1.0f);
  }
  EXPECT_GT(small.generation(), start);
  // The white texel for plain quads survives every restart.
  Vec2 w = small.whiteUv();
  auto x = static_cast<int>(w.x * 64), y = static_cast<int>(w.y * 64);
  EXPECT_EQ(small.texture().pixels()[static_cast<size_t>(y * 64 + x)], 255);
}
