#pragma once
// The scene's UI: its canvases, the layout pass, the frame's draw list in hierarchy order,
// the fonts, shaper and glyph atlas its texts share, and the GL drawing over the 3D view.

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class FontLibrary;
class TextShaper;
class GlyphAtlas;
class UiGlRenderer;

class UiSystem final : public FrameSystem {
 public:
  explicit UiSystem(Scene& scene);
  ~UiSystem() override;

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

  struct Item {
    Graphic* graphic;
    std::vector<const Graphic*> masks;  // the graphics of the masks around it, outermost first
  };
  // Active, enabled graphics of every root canvas in drawing order, with the layout applied.
  std::vector<Item> items();
  // Lays out and fills the draw list (no GL).
  void buildDrawList(DrawList& list);

  // Brings every rectangle of every canvas up to date (before events and before drawing).
  void deliverPointerEvents() override;
  // Draws the UI when a GL context is current; headless runs only lay out.
  void render() override;
  const DrawList& drawList() const { return drawList_; }

  FontLibrary& fonts();
  TextShaper& shaper();
  GlyphAtlas& atlas();

 private:
  std::vector<Canvas*> sortedRoots() const;
  void visitRoot(Canvas& c, std::vector<const Graphic*>& masks, std::vector<Item>* items, DrawList* list);
  void visit(Transform& t, const Rect* parentRect, int depth, std::vector<const Graphic*>& masks,
             std::vector<Item>* items, DrawList* list);

  Scene& scene_;
  std::vector<Canvas*> canvases_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextShaper> shaper_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<UiGlRenderer> gl_;
  DrawList drawList_;
};

}  // namespace engine
