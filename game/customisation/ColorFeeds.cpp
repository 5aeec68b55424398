/*
 * Links colour pickers to the customisation handler: the base class sets up the picker and
 * forwards its result, while each subclass supplies only a starting colour and the handler call
 * that receives it.
 */
#include "game/customisation/ColorFeeds.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "game/customisation/CustomiseMotoHandler.h"

namespace game {

using namespace engine;

void ColorFeed::Start() {
  if (ColorPicker* picker = getComponent<ColorPicker>()) picker->setup(initialColor());
}

// Forwards the swatch colour without testing for a change, so a rim colour also reaches a newly
// followed motorbike on the next update. Cus and Resualt must both be set.
void ColorFeed::Update() { apply(*Cus, Resualt->color); }

void ColorFeed::describe(Describer<ColorFeed>& d) {
  d.field("Cus", &ColorFeed::Cus);
  d.field("Resualt", &ColorFeed::Resualt);
}

Color Color_Rim::initialColor() const { return Color(1, 1, 1, 1); }
void Color_Rim::apply(CustomiseMotoHandler& handler, Color picked) const { handler.ChangeRingColor(picked); }

Color Color_Smoke::initialColor() const { return Color(1, 1, 1, 1); }
void Color_Smoke::apply(CustomiseMotoHandler& handler, Color picked) const { handler.ChangeSmokeColor(picked); }

Color Color_Nitro::initialColor() const { return Color(0, 0, 1, 1); }
void Color_Nitro::apply(CustomiseMotoHandler& handler, Color picked) const { handler.ChangeNitroColor(picked); }

}  // namespace game
