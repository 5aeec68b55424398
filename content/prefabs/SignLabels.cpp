/*
 * Draws the lettering of all labels into one opaque RGBA image, one horizontal band per label,
 * stacked from the top in input order. Each band is first filled with its background and then gets
 * its two lines of text, blended glyph by glyph from a coverage atlas. The fonts, shaper and atlas
 * live for one call and serve every label in it. The returned bands match the labels by index.
 */
#include "content/prefabs/SignLabels.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextShaper.h"

namespace content {

using namespace engine;

namespace {

// Clamping first keeps the cast in range, and the added half rounds to nearest: 0.5 gives 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); }

// Blends one line of text into the sheet, centred horizontally in the band, its top `top` rows
// below the band's top. Sheet rows run from the top of the image.
void drawLine(Texture& sheet, int bandTop, int top, const std::string& text, int pixelSize, Color ink,
              TextShaper& shaper, GlyphAtlas& atlas, int bandWidth) {
  TextStyle style;
  style.pixelSize = pixelSize;
  TextLayout layout = shaper.shape(text, style);
  // Only the first laid-out line is drawn; text that yields no lines leaves the band as it was.
  if (layout.lines.empty()) return;
  const TextLine& line = layout.lines.front();
  const UiTexture& a = atlas.texture();
  // A 300-pixel line in a 512-pixel band starts at 106. A wider one starts at a negative x and is
  // trimmed by the bounds check below.
  float left = (static_cast<float>(bandWidth) - line.width) * 0.5f;
  for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
    const ShapedGlyph& sg = layout.glyphs[i];
    const AtlasGlyph& g = atlas.glyph(sg.font, sg.glyph, pixelSize, sg.missing);
    int gw = static_cast<int>(g.width), gh = static_cast<int>(g.height);
    int ax = static_cast<int>(g.uv.x * static_cast<float>(a.width()) + 0.5f);
    int ay = static_cast<int>(g.uv.y * static_cast<float>(a.width()) + 0.5f);
    int x0 = static_cast<int>(left + sg.x + g.left);
    int y0 = bandTop + top + static_cast<int>(line.baseline - sg.y - g.top);
    for (int yy = 0; yy < gh; ++yy)
      for (int xx = 0; xx < gw; ++xx) {
        int sx = x0 + xx, sy = y0 + yy;
        if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
        // Atlas rows run bottom to top.
        float alpha =
            static_cast<float>(a.pixels()[static_cast<size_t>((ay + gh - 1 - yy) * a.width() + ax + xx)]) / 255.0f;
        // Coverage mixes ink over what is there: a byte of 51 under white ink at 0.25 becomes 102.
        // The fourth byte is left alone, so the sheet stays opaque.
        uint8_t* p = &sheet.pixels[static_cast<size_t>((sy * sheet.width + sx) * 4)];
        p[0] = toByte(static_cast<float>(p[0]) / 255.0f * (1 - alpha) + ink.r * alpha);
        p[1] = toByte(static_cast<float>(p[1]) / 255.0f * (1 - alpha) + ink.g * alpha);
        p[2] = toByte(static_cast<float>(p[2]) / 255.0f * (1 - alpha) + ink.b * alpha);
      }
  }
}

}  // namespace

SignLabelSheet renderSignLabels(const std::vector<SignLabel>& labels, const SignLabelStyle& style) {
  SignLabelSheet out;
  auto sheet = std::make_shared<Texture>();
  sheet->width = style.bandWidth;
  // An empty label list still gets a texture one band high, though no bands are returned.
  sheet->height = style.bandHeight * static_cast<int>(std::max<size_t>(1, labels.size()));
  sheet->pixels.assign(static_cast<size_t>(sheet->width * sheet->height * 4), 255);
  FontLibrary fonts;
  TextShaper shaper(fonts);
  GlyphAtlas atlas(fonts);
  for (size_t i = 0; i < labels.size(); ++i) {
    int bandTop = static_cast<int>(i) * style.bandHeight;
    // Background inside a white frame.
    for (int y = style.border; y < style.bandHeight - style.border; ++y)
      for (int x = style.border; x < style.bandWidth - style.border; ++x) {
        uint8_t* p = &sheet->pixels[static_cast<size_t>(((bandTop + y) * sheet->width + x) * 4)];
        p[0] = toByte(labels[i].background.r);
        p[1] = toByte(labels[i].background.g);
        p[2] = toByte(labels[i].background.b);
      }
    // With the default style each half is 102 rows, so the English line starts at row 27 and the
    // Farsi line at row 122 of the band.
    int lineGap = (style.bandHeight - 2 * style.border) / 2;
    drawLine(*sheet, bandTop, style.border + lineGap / 6, labels[i].english, style.englishSize, style.ink, shaper,
             atlas, style.bandWidth);
    drawLine(*sheet, bandTop, style.border + lineGap + lineGap / 10, labels[i].farsi, style.farsiSize, style.ink,
             shaper, atlas, style.bandWidth);
    float v0 = static_cast<float>(bandTop) / static_cast<float>(sheet->height);
    float v1 = static_cast<float>(bandTop + style.bandHeight) / static_cast<float>(sheet->height);
    out.bands.push_back({0, v0, 1, v1});
  }
  sheet->changed();
  out.texture = std::move(sheet);
  return out;
}

}  // namespace content
