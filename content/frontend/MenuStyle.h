#pragma once
// The front end's look: rounded panels and buttons in the game's colours, shared by the garage,
// the loading panel and the Hub's way back to the garage.

#include <string>

#include "engine/ui/Build.h"

namespace content {

namespace menu {

inline const engine::Color kPanel{0.05f, 0.06f, 0.08f, 0.86f};
inline const engine::Color kCard{0.10f, 0.11f, 0.14f, 0.94f};
inline const engine::Color kButton{0.16f, 0.18f, 0.22f, 0.95f};
inline const engine::Color kAccent{0.95f, 0.55f, 0.12f, 1};  // the action that moves on
inline const engine::Color kGo{0.16f, 0.58f, 0.32f, 1};      // driving off
inline const engine::Color kTitle{1.0f, 0.85f, 0.3f, 1};
inline const engine::Color kText{0.95f, 0.95f, 0.95f, 1};
inline const engine::Color kDim{0.70f, 0.72f, 0.76f, 1};

// A rounded rectangle of `color`.
engine::Image& roundedPanel(engine::Transform& parent, std::string name, const engine::Place& place,
                            engine::Color color);
// A rounded button with a centred label child "Label".
engine::Button& roundedButton(engine::Transform& parent, std::string name, const engine::Place& place,
                              engine::Color color, std::string label, float fontSize);
// The label of a button made above.
engine::Text& labelOf(engine::Button& button);

}  // namespace menu

}  // namespace content
