/*
 * Rasterises glyphs on first request and keeps their bitmaps in one texture, with a map from key
 * to position. glyph() looks up the key, otherwise draws a bitmap, finds room through allocate()
 * and copies it in. When the room runs out, reset() empties the whole atlas and raises
 * generation_, which makes all texture coordinates handed out earlier stale. Callers compare
 * generation() to learn that they must ask again.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/FontInternal.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // empty pixels around each glyph so filtering never bleeds
// The box drawn for a character no font has: a frame of this width and height per pixel size.
constexpr float kBoxWidth = 0.5f, kBoxHeight = 0.7f;

// Packs the font into the top 16 bits, the size into the next 16 and the glyph into the low 32:
// font 2, size 20, glyph 65 gives 0x0002001400000041. Missing characters use 0xFFFF as the font,
// so their boxes are shared between fonts.
uint64_t keyOf(int font, uint32_t glyph, int px, bool missing) {
  return (static_cast<uint64_t>(static_cast<uint16_t>(missing ? 0xFFFF : font)) << 48) |
         (static_cast<uint64_t>(px & 0xFFFF) << 32) | glyph;
}
}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int size)
    : fonts_(fonts), texture_(std::make_shared<UiTexture>(size, size, UiTexture::Format::Alpha8)) {
  reset();
}

void GlyphAtlas::reset() {
  glyphs_.clear();
  std::fill(texture_->pixels().begin(), texture_->pixels().end(), 0);
  texture_->markDirty();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
  // A 4x4 opaque block whose centre filters to pure white.
  constexpr int kWhite = 4;
  int x = 0, y = 0;
  // Taken first, while the shelves are empty, so the block lands at (0, 0) after each reset and
  // the white coordinates stay the same.
  allocate(kWhite, kWhite, x, y);
  auto& px = texture_->pixels();
  for (int yy = 0; yy < kWhite; ++yy)
    for (int xx = 0; xx < kWhite; ++xx) px[static_cast<size_t>((y + yy) * texture_->width() + x + xx)] = 255;
  float inv = 1.0f / static_cast<float>(texture_->width());
  whiteUv_ = {(static_cast<float>(x) + kWhite * 0.5f) * inv, (static_cast<float>(y) + kWhite * 0.5f) * inv};
}

// Places glyphs left to right and opens a new shelf above the tallest one when the row is full.
// After the 4x4 white block, a 10x12 glyph goes to (5, 0), moving shelfX_ to 16 and the shelf
// height to 13. A failure may already have opened a new shelf, so the caller resets before trying
// again.
bool GlyphAtlas::allocate(int w, int h, int& x, int& y) {
  const int size = texture_->width();
  if (w + kPadding > size || h + kPadding > size) return false;
  if (shelfX_ + w + kPadding > size) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > texture_->height()) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + kPadding);
  return true;
}

// The returned reference lasts until the next reset, which a later call for another glyph can
// cause. Copy what is needed before asking for more.
const AtlasGlyph& GlyphAtlas::glyph(int font, uint32_t glyphId, int px, bool missing) {
  missing = missing || font < 0;
  uint64_t key = keyOf(font, glyphId, px, missing);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  // The bitmap, rows top to bottom as FreeType gives them.
  int w = 0, h = 0;
  float left = 0, top = 0;
  std::vector<uint8_t> bitmap;
  if (missing) {
    // At size 32 the box is 16 by 22 pixels. The minimum of 3 keeps a hollow centre at tiny sizes.
    w = std::max(3, static_cast<int>(kBoxWidth * static_cast<float>(px)));
    h = std::max(3, static_cast<int>(kBoxHeight * static_cast<float>(px)));
    bitmap.assign(static_cast<size_t>(w * h), 0);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx)
        if (xx == 0 || yy == 0 || xx == w - 1 || yy == h - 1) bitmap[static_cast<size_t>(yy * w + xx)] = 255;
    left = static_cast<float>(px) * 0.05f;
    top = static_cast<float>(h);
  } else {
    FontFace& face = fonts_.face(font);
    face.useFtSize(px);
    // If FreeType fails, the size stays 0 and an empty glyph is stored, as for a space: it takes
    // no room and is not tried again until a reset.
    if (FT_Load_Glyph(face.ft, glyphId, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(face.ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = face.ft->glyph->bitmap;
      w = static_cast<int>(bm.width);
      h = static_cast<int>(bm.rows);
      bitmap.assign(static_cast<size_t>(w * h), 0);
      // Copied row by row, because FreeType's pitch may be wider than the glyph.
      for (int yy = 0; yy < h; ++yy)
        std::copy(bm.buffer + yy * bm.pitch, bm.buffer + yy * bm.pitch + w, bitmap.begin() + yy * w);
      left = static_cast<float>(face.ft->glyph->bitmap_left);
      top = static_cast<float>(face.ft->glyph->bitmap_top);
    }
  }

  AtlasGlyph g;
  g.width = static_cast<float>(w);
  g.height = static_cast<float>(h);
  g.left = left;
  g.top = top;
  if (w > 0 && h > 0) {
    int x = 0, y = 0;
    if (!allocate(w, h, x, y)) {
      reset();
      if (!allocate(w, h, x, y)) {
        Log::warningOnce("ui-atlas-big", "A glyph is too large for the text atlas and is not drawn");
        // Even an empty atlas cannot hold it. Storing an empty glyph keeps the next request from
        // clearing the atlas again.
        return glyphs_[key] = AtlasGlyph{};
      }
    }
    // The texture's rows run bottom to top.
    auto& px8 = texture_->pixels();
    const int tw = texture_->width();
    // Flips the bitmap: with h = 12 and y = 0, its top row goes to texture row 11 and its last to
    // row 0.
    for (int yy = 0; yy < h; ++yy)
      std::copy(bitmap.begin() + yy * w, bitmap.begin() + yy * w + w,
                px8.begin() + static_cast<long>((y + h - 1 - yy) * tw + x));
    texture_->markRowsDirty(y, y + h);
    float inv = 1.0f / static_cast<float>(tw);
    g.uv = {static_cast<float>(x) * inv, static_cast<float>(y) * inv, static_cast<float>(w) * inv,
            static_cast<float>(h) * inv};
  }
  return glyphs_[key] = g;
}

}  // namespace engine
