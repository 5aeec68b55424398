#pragma once
// What every drawn UI element shares: a colour, the raycast-target flag, the material it is
// drawn with (stencil comparison inside masks), and the geometry it adds to the frame's draw list.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// Pixels of a UI texture, rows bottom to top, uploaded to GL when first drawn.
class UiTexture {
 public:
  enum class Format { Rgba8, Alpha8 };
  UiTexture(int width, int height, Format format = Format::Rgba8);
  ~UiTexture();
  UiTexture(const UiTexture&) = delete;
  UiTexture& operator=(const UiTexture&) = delete;

  // A missing or unreadable file is logged with its path and gives nullptr.
  static std::shared_ptr<UiTexture> load(const std::string& path);
  static std::shared_ptr<UiTexture> fromPixels(int width, int height, const std::vector<uint8_t>& rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Pixels changed: they go to GL again before the next draw (only the rows given, if any).
  void markDirty() { markRowsDirty(0, height_); }
  void markRowsDirty(int firstRow, int endRow);
  uint64_t revision() const { return revision_; }
  // Rows changed since the last upload; taking them clears the range.
  std::pair<int, int> takeDirtyRows();

  // GL side, used by the UI drawing only.
  unsigned glName = 0;
  uint64_t uploadedRevision = 0;

 private:
  int width_, height_;
  Format format_;
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 1;
  int dirtyFirst_ = 0, dirtyEnd_ = 0;
};

// A region of a texture, with borders (pixels: left, bottom, right, top) for sliced drawing.
struct Sprite {
  std::shared_ptr<UiTexture> texture;
  Rect region;  // in texture pixels, origin lower-left; empty means the whole texture
  Vec4 border{0, 0, 0, 0};
  explicit operator bool() const { return static_cast<bool>(texture); }
  Rect pixelRect() const;
  static Sprite of(std::shared_ptr<UiTexture> texture) { return Sprite{std::move(texture), {}, {}}; }
};

// Stencil comparison functions by their usual numbers ("_StencilComp").
enum class StencilComp {
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8
};

// The drawing state of one graphic. Masks nest by stencil value: inside n masks the reference is n.
struct UiMaterial {
  int stencilComp = static_cast<int>(StencilComp::Always);
  int stencilRef = 0;
  // Named integer properties: "_StencilComp" and "_Stencil"; false for unknown names.
  bool setInt(std::string_view name, int value);
  int getInt(std::string_view name) const;
  friend bool operator==(const UiMaterial&, const UiMaterial&) = default;
};

struct UiVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;
  Color color;
};

enum class StencilWrite { Keep, Increment, Decrement };

struct DrawBatch {
  const UiTexture* texture = nullptr;  // null draws plain colour
  UiMaterial material;
  StencilWrite stencilWrite = StencilWrite::Keep;
  bool colorWrite = true;
  uint32_t firstIndex = 0, indexCount = 0;
};

// The frame's UI geometry in drawing order, merged into as few draws as the states allow.
class DrawList {
 public:
  void clear();
  void setState(const UiMaterial& material, StencilWrite write = StencilWrite::Keep, bool colorWrite = true);
  // Corners in order lower-left, upper-left, upper-right, lower-right.
  void quad(const Vec2 (&pos)[4], const Vec2 (&uv)[4], const Color (&color)[4], const UiTexture* texture);
  void quad(const Vec2 (&pos)[4], const Vec2 (&uv)[4], Color color, const UiTexture* texture);
  void triangle(const Vec2 (&pos)[3], const Vec2 (&uv)[3], Color color, const UiTexture* texture);
  bool usesStencil() const { return usesStencil_; }
  // Plain-colour quads sample this white texel instead of a texture of their own, so they
  // batch with the texts that share its texture.
  void setWhite(const UiTexture* texture, Vec2 uv) {
    white_ = texture;
    whiteUv_ = uv;
  }

  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawBatch> batches;

 private:
  DrawBatch& batchFor(const UiTexture* texture);
  const UiTexture* white_ = nullptr;
  Vec2 whiteUv_{0, 0};
  UiMaterial material_;
  StencilWrite write_ = StencilWrite::Keep;
  bool colorWrite_ = true;
  bool usesStencil_ = false;
};

class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  // Whether pointer events can land on this element.
  bool raycastTarget = true;

  // Multiplies the colour while a control shows a state (pressed, disabled); not a designer value.
  Color stateTint{1, 1, 1, 1};

  RectTransform& rectTransform() const;
  // The material this graphic is drawn with; masks and cut-outs change its stencil comparison.
  virtual UiMaterial materialForRendering() const;
  // Adds this graphic's geometry (in screen pixels) to the draw list.
  virtual void populate(DrawList& list) = 0;
  // Whether a screen point lands on this graphic (inside its rectangle by default).
  virtual bool raycastHit(Vec2 screenPoint) const;

  Color drawColor() const { return color * stateTint; }
  // Screen position of a point in this element's local rectangle space.
  Vec2 toScreen(Vec2 local) const;

  // Set by the UI system while it walks the tree: how many masks enclose this graphic, and
  // its laid-out rectangle for populate().
  int maskDepth = 0;
  Rect drawRect;

  static void describe(Describer<Graphic>& d);
};

}  // namespace engine
