#pragma once
// Rasterised glyphs packed into one alpha texture, by (font, glyph, pixel size). Rows fill
// shelf by shelf; a full atlas starts over and the texts of the frame ask for their glyphs again.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct AtlasGlyph {
  Rect uv;                      // in texture coordinates
  float width = 0, height = 0;  // bitmap size in pixels
  float left = 0, top = 0;      // bitmap offset from the pen: right of it, above the baseline
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(FontLibrary& fonts, int size = 1024);

  // The glyph's place in the atlas; font -1 or glyph 0 of a missing character give a box.
  const AtlasGlyph& glyph(int font, uint32_t glyph, int pixelSize, bool missing);
  UiTexture& texture() { return *texture_; }
  // The centre of a block of opaque texels, for plain-colour quads.
  Vec2 whiteUv() const { return whiteUv_; }
  const UiTexture& texture() const { return *texture_; }
  // Grows each time the atlas was cleared to make room.
  uint64_t generation() const { return generation_; }
  size_t glyphCount() const { return glyphs_.size(); }

 private:
  bool allocate(int w, int h, int& x, int& y);
  void reset();
  FontLibrary& fonts_;
  std::shared_ptr<UiTexture> texture_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint64_t generation_ = 0;
  Vec2 whiteUv_{0, 0};
};

}  // namespace engine
