#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiGl.h"

namespace engine {

UiSystem::UiSystem(Scene& scene) : scene_(scene) {}

UiSystem::~UiSystem() {
  // GL objects die with their context; delete them only while it is still current.
  if (gl_ && !uiGlContextCurrent()) gl_->abandon();
}

void UiSystem::addCanvas(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}
void UiSystem::removeCanvas(Canvas& c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end());
}

FontLibrary& UiSystem::fonts() {
  if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
  return *fonts_;
}
TextShaper& UiSystem::shaper() {
  if (!shaper_) shaper_ = std::make_unique<TextShaper>(fonts());
  return *shaper_;
}
GlyphAtlas& UiSystem::atlas() {
  if (!atlas_) atlas_ = std::make_unique<GlyphAtlas>(fonts());
  return *atlas_;
}

std::vector<Canvas*> UiSystem::sortedRoots() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_)
    if (c->isRoot() && c->isActiveAndEnabled()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->id() < b->id();
  });
  return roots;
}

void UiSystem::visit(Transform& t, const Rect* parentRect, int depth, std::vector<const Graphic*>& masks,
                     std::vector<Item>* items, DrawList* list) {
  SceneObject& o = t.object();
  if (!o.activeInHierarchy()) return;
  // Rectangles are laid out top-down, each from its parent's, in one pass; the root canvas
  // takes the screen.
  Rect rect;
  RectTransform* r = o.getComponent<RectTransform>();
  if (r) {
    if (!parentRect) {
      if (Canvas* c = o.getComponent<Canvas>(); c && c->isRoot()) c->fitScreen();
      rect = r->rectIn({});
    } else {
      r->applyLayoutIn(*parentRect);
      rect = r->rectIn(*parentRect);
    }
  }
  Mask* mask = o.getComponent<Mask>();
  Graphic* maskGraphic = nullptr;
  if (mask && mask->enabled()) {
    maskGraphic = o.getComponent<Graphic>();
    if (maskGraphic && !maskGraphic->isActiveAndEnabled()) maskGraphic = nullptr;
  }
  for (Graphic* g : o.getComponents<Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    g->maskDepth = depth;
    g->drawRect = rect;
    if (items) items->push_back({g, masks});
    if (!list) continue;
    if (g == maskGraphic) {
      // The mask's shape raises the stencil by one where it is drawn inside its own enclosing masks.
      list->setState(g->materialForRendering(), StencilWrite::Increment, mask->showMaskGraphic);
    } else {
      list->setState(g->materialForRendering());
    }
    g->populate(*list);
  }
  int inner = maskGraphic ? depth + 1 : depth;
  if (maskGraphic) masks.push_back(maskGraphic);
  // Children may be reordered by handlers; walk a copy.
  std::vector<Transform*> children = t.children();
  for (Transform* c : children) visit(*c, r ? &rect : nullptr, inner, masks, items, list);
  if (maskGraphic) {
    masks.pop_back();
    if (list) {
      UiMaterial m;
      m.stencilComp = static_cast<int>(StencilComp::Equal);
      m.stencilRef = inner;
      list->setState(m, StencilWrite::Decrement, false);
      maskGraphic->maskDepth = inner;
      maskGraphic->populate(*list);
      maskGraphic->maskDepth = depth;
    }
  }
}

void UiSystem::visitRoot(Canvas& c, std::vector<const Graphic*>& masks, std::vector<Item>* items, DrawList* list) {
  visit(c.transform(), nullptr, 0, masks, items, list);
}

std::vector<UiSystem::Item> UiSystem::items() {
  std::vector<Item> out;
  std::vector<const Graphic*> masks;
  for (Canvas* c : sortedRoots()) visitRoot(*c, masks, &out, nullptr);
  return out;
}

void UiSystem::buildDrawList(DrawList& list) {
  // A full atlas starts over mid-walk, which strands the glyphs placed before: walk once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    uint64_t generation = atlas().generation();
    list.clear();
    list.setWhite(&atlas().texture(), atlas().whiteUv());
    std::vector<const Graphic*> masks;
    for (Canvas* c : sortedRoots()) visitRoot(*c, masks, nullptr, &list);
    if (atlas().generation() == generation) return;
  }
}

void UiSystem::deliverPointerEvents() {
  for (Canvas* c : sortedRoots()) c->fitScreen();
}

void UiSystem::render() {
  if (!uiGlContextCurrent()) {
    // Headless: the layout still runs so that rectangles read true.
    items();
    return;
  }
  buildDrawList(drawList_);
  if (!gl_) gl_ = std::make_unique<UiGlRenderer>();
  gl_->draw(drawList_, Canvas::screenSize());
}

}  // namespace engine
