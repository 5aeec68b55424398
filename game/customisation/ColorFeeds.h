#pragma once
// The three colour feeds of the customisation panel: each sits next to a colour picker, sets it
// up with its starting colour and passes the picked colour to the handler every frame.

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace game {

class CustomiseMotoHandler;

class ColorFeed : public engine::Behaviour {
 public:
  engine::Handle<CustomiseMotoHandler> Cus;
  engine::Handle<engine::Image> Resualt;  // the picker's result swatch

  void Start() override;
  void Update() override;

  static void describe(engine::Describer<ColorFeed>& d);

 protected:
  virtual engine::Color initialColor() const = 0;
  virtual void apply(CustomiseMotoHandler& handler, engine::Color picked) const = 0;
};

// Rims of the followed motorbike; starts white.
class Color_Rim final : public ColorFeed {
 public:
  static void describe(engine::Describer<Color_Rim>& d) { d.base<ColorFeed>(); }

 protected:
  engine::Color initialColor() const override;
  void apply(CustomiseMotoHandler& handler, engine::Color picked) const override;
};

// Exhaust smoke; starts white.
class Color_Smoke final : public ColorFeed {
 public:
  static void describe(engine::Describer<Color_Smoke>& d) { d.base<ColorFeed>(); }

 protected:
  engine::Color initialColor() const override;
  void apply(CustomiseMotoHandler& handler, engine::Color picked) const override;
};

// Nitro flame; starts blue.
class Color_Nitro final : public ColorFeed {
 public:
  static void describe(engine::Describer<Color_Nitro>& d) { d.base<ColorFeed>(); }

 protected:
  engine::Color initialColor() const override;
  void apply(CustomiseMotoHandler& handler, engine::Color picked) const override;
};

}  // namespace game
