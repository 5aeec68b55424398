#pragma once
// The readable backing of a prompt: a dark panel behind the prompt's text, shown exactly while
// the text says something and as wide as what it says, so a prompt reads on any background.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class PromptBacking : public engine::Behaviour {
 public:
  // Settings.
  engine::Handle<engine::Text> PromptText;  // what the prompt says, written by its owner
  engine::Handle<engine::Image> Backing;    // drawn behind it
  engine::Vec2 Padding{36, 14};             // canvas units around the text, each side
  float MinWidth = 240;                     // canvas units

  // Runs after the updates that write the prompt, so a prompt and its backing show together.
  void LateUpdate() override;
  static void describe(engine::Describer<PromptBacking>& d);
};

}  // namespace game
