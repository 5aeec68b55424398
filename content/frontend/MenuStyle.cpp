/*
 * Draws one white rounded square in memory and uses it, nine-sliced, as the face of panels and
 * buttons. Being white, it takes whatever tint the image has. Panels get the sprite on creation;
 * buttons have it put on afterwards.
 */
#include "content/frontend/MenuStyle.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace content {

namespace menu {

using namespace engine;

namespace {

constexpr int kSize = 64;             // texture pixels
constexpr float kRadius = 20;         // texture pixels
constexpr float kCornerScale = 0.8f;  // canvas units per sprite border pixel

// A white rounded square, nine-sliced so any rectangle keeps round corners.
Sprite roundedSprite() {
  // Drawn on the first call, then shared by every sprite.
  static std::shared_ptr<UiTexture> texture = [] {
    std::vector<uint8_t> px(static_cast<size_t>(kSize * kSize * 4), 255);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Distance outside the inner square whose corners are the circles' centres.
        const float lo = kRadius, hi = kSize - kRadius;
        float cx = std::clamp(x + 0.5f, lo, hi), cy = std::clamp(y + 0.5f, lo, hi);
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        // Fades over one pixel at the curve. The corner pixel has d of about 27.6, giving 0; one
        // halfway along an edge has d = 19.5, giving 1.
        float alpha = std::clamp(kRadius - d + 0.5f, 0.0f, 1.0f);
        px[static_cast<size_t>((y * kSize + x) * 4 + 3)] = static_cast<uint8_t>(alpha * 255);
      }
    return UiTexture::fromPixels(kSize, kSize, px);
  }();
  Sprite s = Sprite::of(texture);
  // Two pixels more than the radius keep the whole curve in the unstretched corners: 22 pixels, or
  // 17.6 canvas units at kCornerScale.
  s.border = Vec4(kRadius + 2);
  return s;
}

}  // namespace

Image& roundedPanel(Transform& parent, std::string name, const Place& place, Color color) {
  Image& img = addImage(parent, std::move(name), place, color, roundedSprite());
  img.type = Image::Type::Sliced;
  img.borderScale = kCornerScale;
  return img;
}

Button& roundedButton(Transform& parent, std::string name, const Place& place, Color color, std::string label,
                      float fontSize) {
  Button& b = addButton(parent, std::move(name), place, color, std::move(label), fontSize);
  Image& face = *b.getComponent<Image>();
  face.sprite = roundedSprite();
  face.type = Image::Type::Sliced;
  face.borderScale = kCornerScale;
  return b;
}

Text& labelOf(Button& button) { return *button.transform().find("Label")->object().getComponent<Text>(); }

}  // namespace menu

}  // namespace content
