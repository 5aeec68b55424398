/*
 * Holds the data side of UI drawing: pixel storage that tracks which rows changed, and a draw list
 * that collects vertices and indices into batches. Setting the draw list's state affects the
 * shapes added after it, and a new batch starts when the texture or that state differs from the
 * last batch. Graphic supplies what its subclasses share: the rectangle, the stencil test for
 * masks, and the step between local and screen points used for drawing and hit tests.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/UiGl.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// Sizes below 1 become 1, so the buffer is never empty. Pixels start at zero, with four bytes each
// for Rgba8 and one otherwise.
UiTexture::UiTexture(int width, int height, Format format)
    : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height), format_(format) {
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * (format == Format::Rgba8 ? 4 : 1), 0);
}

UiTexture::~UiTexture() { uiGlDeleteTexture(glName); }

// Rows run from firstRow up to but not including endRow, and are clamped to the texture. The dirty
// area is one span, so marking 0 to 5 and then 20 to 30 leaves 0 to 30. An empty range changes
// nothing, not even the revision.
void UiTexture::markRowsDirty(int firstRow, int endRow) {
  firstRow = std::max(0, firstRow);
  endRow = std::min(height_, endRow);
  if (firstRow >= endRow) return;
  if (dirtyFirst_ >= dirtyEnd_) {
    dirtyFirst_ = firstRow;
    dirtyEnd_ = endRow;
  } else {
    dirtyFirst_ = std::min(dirtyFirst_, firstRow);
    dirtyEnd_ = std::max(dirtyEnd_, endRow);
  }
  ++revision_;
}

// Hands over the span and empties it, so the caller must upload the rows it gets: a second call
// will not report them.
std::pair<int, int> UiTexture::takeDirtyRows() {
  std::pair<int, int> rows{dirtyFirst_, dirtyEnd_};
  dirtyFirst_ = dirtyEnd_ = 0;
  return rows;
}

std::shared_ptr<UiTexture> UiTexture::load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // Image files store the top row first; flipping puts the bottom row first, matching the atlas.
  // The 4 below asks for RGBA whatever the file holds.
  stbi_set_flip_vertically_on_load(1);
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::error("UI texture could not be read: " + path);
    return nullptr;
  }
  auto t = std::make_shared<UiTexture>(w, h);
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, t->pixels_.begin());
  stbi_image_free(data);
  return t;
}

std::shared_ptr<UiTexture> UiTexture::fromPixels(int width, int height, const std::vector<uint8_t>& rgba) {
  auto t = std::make_shared<UiTexture>(width, height);
  // Short input leaves the remaining pixels zero, and extra bytes are ignored.
  size_t n = std::min(rgba.size(), t->pixels_.size());
  std::copy(rgba.begin(), rgba.begin() + static_cast<long>(n), t->pixels_.begin());
  return t;
}

Rect Sprite::pixelRect() const {
  if (!texture) return {};
  // A region without area stands for the whole texture.
  if (region.width > 0 && region.height > 0) return region;
  return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

// Returns false and changes nothing for other names.
bool UiMaterial::setInt(std::string_view name, int value) {
  if (name == "_StencilComp") {
    stencilComp = value;
  } else if (name == "_Stencil") {
    stencilRef = value;
  } else {
    return false;
  }
  return true;
}

int UiMaterial::getInt(std::string_view name) const {
  if (name == "_StencilComp") return stencilComp;
  if (name == "_Stencil") return stencilRef;
  // Unknown names read as 0, the same as a stored 0.
  return 0;
}

// State is reset along with the geometry, so mask settings do not leak into the next use. The
// white texture is dropped too and has to be set again.
void DrawList::clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
  material_ = {};
  write_ = StencilWrite::Keep;
  colorWrite_ = true;
  usesStencil_ = false;
  white_ = nullptr;
}

void DrawList::setState(const UiMaterial& material, StencilWrite write, bool colorWrite) {
  material_ = material;
  write_ = write;
  colorWrite_ = colorWrite;
  // Stays set until clear(), even if later states use no stencil.
  if (write != StencilWrite::Keep || material.stencilComp != static_cast<int>(StencilComp::Always)) usesStencil_ = true;
}

// Compares with the last batch alone, since joining an earlier one would change what is drawn on
// top. Textures A, B, A therefore make three batches. The reference holds until the next batch is
// added.
DrawBatch& DrawList::batchFor(const UiTexture* texture) {
  if (!batches.empty()) {
    DrawBatch& b = batches.back();
    if (b.texture == texture && b.material == material_ && b.stencilWrite == write_ && b.colorWrite == colorWrite_)
      return b;
  }
  // The batch starts at the current end of the indices with a count of 0; the shape being added
  // raises the count.
  batches.push_back({texture, material_, write_, colorWrite_, static_cast<uint32_t>(indices.size()), 0});
  return batches.back();
}

void DrawList::quad(const Vec2 (&pos)[4], const Vec2 (&uv)[4], const Color (&color)[4], const UiTexture* texture) {
  // Without a texture, all corners sample the one white texel, so the colour is unchanged and the
  // shape can share a batch with others using that texture.
  const bool plain = !texture && white_;
  DrawBatch& b = batchFor(plain ? white_ : texture);
  auto base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({pos[i], plain ? whiteUv_ : uv[i], color[i]});
  // Two triangles meeting on the diagonal from corner 0 to 2: with base 8 the indices are 8, 9,
  // 10, 8, 10, 11.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  b.indexCount += 6;
}

void DrawList::quad(const Vec2 (&pos)[4], const Vec2 (&uv)[4], Color color, const UiTexture* texture) {
  const Color c[4] = {color, color, color, color};
  quad(pos, uv, c, texture);
}

void DrawList::triangle(const Vec2 (&pos)[3], const Vec2 (&uv)[3], Color color, const UiTexture* texture) {
  const bool plain = !texture && white_;
  DrawBatch& b = batchFor(plain ? white_ : texture);
  auto base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 3; ++i) vertices.push_back({pos[i], plain ? whiteUv_ : uv[i], color});
  for (uint32_t i : {0u, 1u, 2u}) indices.push_back(base + i);
  b.indexCount += 3;
}

// Adds the component when it is absent, so even this const call can change the object.
RectTransform& Graphic::rectTransform() const {
  RectTransform* r = getComponent<RectTransform>();
  if (!r) r = &object().addComponent<RectTransform>();
  return *r;
}

UiMaterial Graphic::materialForRendering() const {
  UiMaterial m;
  // Inside masks, pixels pass just where the stencil equals the nesting depth: at depth 2, where
  // it reads 2. Outside masks the default material is used.
  if (maskDepth > 0) {
    m.stencilComp = static_cast<int>(StencilComp::Equal);
    m.stencilRef = maskDepth;
  }
  return m;
}

// World x and y are taken as screen pixels, and z is dropped.
Vec2 Graphic::toScreen(Vec2 local) const {
  Vec3 p = transform().transformPoint({local.x, local.y, 0});
  return {p.x, p.y};
}

// Tests this graphic's own rectangle; clipping by masks is left to the caller.
bool Graphic::raycastHit(Vec2 screenPoint) const {
  Vec2 local;
  RectTransform& r = rectTransform();
  if (!screenPointToLocalPointInRectangle(r, screenPoint, nullptr, local)) return false;
  return r.rect().contains(local);
}

void Graphic::describe(Describer<Graphic>& d) {
  d.field("color", &Graphic::color);
  d.field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
