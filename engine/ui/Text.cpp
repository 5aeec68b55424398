/*
 * Shapes a string into glyphs and adds one textured quad per visible glyph. Shaping happens in
 * whole pixels at the on-screen font size, and populate() scales the result back to canvas units.
 * layoutIn() must run first there, because it sets the pixelsPerUnit_ and shapedPx_ that the
 * drawing reads.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const TextLayout& Text::layout() {
  RectTransform& rt = rectTransform();
  rt.syncPose();
  return layoutIn(rt.rect());
}

const TextLayout& Text::layoutIn(const Rect& r) {
  float worldScale = std::abs(transform().lossyScale().y);
  int px = std::max(1, static_cast<int>(std::lround(fontSize * worldScale)));
  // Uses the rounded size: font size 20 at scale 1.33 becomes 27 pixels, so the ratio is 1.35.
  pixelsPerUnit_ = fontSize > 0 ? static_cast<float>(px) / fontSize : 1;
  float wrapPx = wrap ? std::max(0.0f, r.width) * pixelsPerUnit_ : 0;
  // Shaping is repeated only when an input differs. A new style input must be compared and stored
  // here as well, or stale layouts remain.
  if (!layout_ || px != shapedPx_ || wrapPx != shapedWrap_ || lineSpacing != shapedSpacing_ || text != shapedText_ ||
      font != shapedFont_) {
    TextStyle style{font, px, wrapPx, lineSpacing};
    layout_ = scene().system<UiSystem>().shaper().layout(text, style);
    shapedPx_ = px;
    shapedWrap_ = wrapPx;
    shapedSpacing_ = lineSpacing;
    shapedText_ = text;
    shapedFont_ = font;
  }
  return *layout_;
}

void Text::populate(DrawList& list) {
  if (text.empty() || fontSize <= 0) return;
  const Rect r = drawRect;
  const TextLayout& lay = layoutIn(r);
  GlyphAtlas& atlas = scene().system<UiSystem>().atlas();
  const float k = 1.0f / pixelsPerUnit_;
  const int a = static_cast<int>(alignment);
  // Alignments count row by row from the top left: 5 is column 2, row 1, so right and middle.
  const int column = a % 3, row = a / 3;
  float blockHeight = lay.height * k;
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockHeight) * 0.5f : r.y + blockHeight;
  const Color c = drawColor();
  for (const TextLine& line : lay.lines) {
    float w = line.width * k;
    float x0 = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    float baseline = top - line.baseline * k;
    for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
      const ShapedGlyph& g = lay.glyphs[i];
      const AtlasGlyph& ag = atlas.glyph(g.font, g.glyph, shapedPx_, g.missing);
      // Glyphs with no bitmap draw nothing; the others carry their own positions.
      if (ag.width <= 0 || ag.height <= 0) continue;
      float gx = x0 + (g.x + ag.left) * k;
      // Gives the quad's lower edge: a bitmap with top 18 and height 22 reaches 4 pixels below the
      // baseline.
      float gy = baseline + (g.y + ag.top - ag.height) * k;
      float gw = ag.width * k, gh = ag.height * k;
      const Vec2 pos[4] = {toScreen({gx, gy}), toScreen({gx, gy + gh}), toScreen({gx + gw, gy + gh}),
                           toScreen({gx + gw, gy})};
      const Rect& uv = ag.uv;
      const Vec2 tc[4] = {uv.min(), {uv.x, uv.y + uv.height}, uv.max(), {uv.x + uv.width, uv.y}};
      list.quad(pos, tc, c, &atlas.texture());
    }
  }
}

void Text::describe(Describer<Text>& d) {
  d.base<Graphic>();
  d.field("text", &Text::text);
  d.field("font", &Text::font);
  d.field("fontSize", &Text::fontSize);
  d.field("alignment", &Text::alignment);
  d.field("wrap", &Text::wrap);
}

}  // namespace engine
