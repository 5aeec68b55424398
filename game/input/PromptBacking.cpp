/*
 * Keeps a prompt's backing panel in step with its text: after the frame's updates it switches the
 * panel with the text and resizes it to the laid-out lines plus padding.
 */
#include "game/input/PromptBacking.h"

#include <algorithm>

#include "engine/ui/Rect.h"

namespace game {

using namespace engine;

void PromptBacking::LateUpdate() {
  Text* text = PromptText.get();
  Image* backing = Backing.get();
  if (!text || !backing) return;
  const bool shown = !text->text.empty() && text->isActiveAndEnabled();
  if (backing->enabled() != shown) backing->setEnabled(shown);
  if (!shown) return;
  // The backing hugs the text's lines, never narrower than the minimum nor wider than the text's box.
  RectTransform* box = backing->getComponent<RectTransform>();
  RectTransform* textBox = text->getComponent<RectTransform>();
  if (!box || !textBox) return;
  const TextLayout& layout = text->layout();
  const float perUnit = text->pixelsPerUnit() > 0 ? text->pixelsPerUnit() : 1;
  // With the defaults, a 100-unit line needs 172 and is raised to 240. std::clamp needs its lower
  // bound not above the upper, so the text's box must be at least 168 wide.
  const float width = std::clamp(layout.width / perUnit + 2 * Padding.x, MinWidth, textBox->size().x + 2 * Padding.x);
  // A layout lower than one font size still gets a full line's height.
  const float height = std::max(layout.height / perUnit, text->fontSize) + 2 * Padding.y;
  if (box->sizeDelta != Vec2(width, height)) box->sizeDelta = Vec2(width, height);
}

void PromptBacking::describe(Describer<PromptBacking>& d) {
  d.field("PromptText", &PromptBacking::PromptText);
  d.field("Backing", &PromptBacking::Backing);
  d.field("Padding", &PromptBacking::Padding);
  d.field("MinWidth", &PromptBacking::MinWidth);
}

}  // namespace game
