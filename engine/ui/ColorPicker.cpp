/*
 * Keeps the picked colour as hue, saturation and value, and converts to RGB when drawing or
 * reporting it. A press or drag goes through pick(), which turns the pointer position into new HSV
 * parts and hands them to setHsv(); that clamps them, recolours the result image and calls the
 * listeners. Holding HSV rather than RGB lets the hue survive while the colour is dragged through
 * grey or black, where RGB carries no hue. Alpha comes from setup() and is passed through
 * unchanged.
 */
#include "engine/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMarkerSize = 14;    // canvas units
constexpr float kMarkerLine = 2.5f;  // canvas units
}  // namespace

// The largest channel picks a two-sixths stretch of the hue circle, and the difference of the
// other two places the colour inside it. For (0, 0.5, 1), blue is largest: h = (0 - 0.5) / 1 + 4 =
// 3.5, so the hue is 3.5 / 6 = 0.583. Greys return early with hue 0, which also avoids dividing by
// zero.
Hsv rgbToHsv(Color c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  float d = mx - mn;
  Hsv out;
  out.v = mx;
  out.s = mx > 0 ? d / mx : 0;
  if (d <= 0) return out;
  float h;
  if (mx == c.r) {
    h = (c.g - c.b) / d;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5, which wraps to 5.5.
    if (h < 0) h += 6;
  } else if (mx == c.g) {
    h = (c.b - c.r) / d + 2;
  } else {
    h = (c.r - c.g) / d + 4;
  }
  out.h = h / 6;
  return out;
}

// Hue wraps, so 1 gives the same red as 0. Within a sixth, c is the strongest channel, x the one
// that rises or falls, and m lifts all three to reach the value. Hue 0.25 at full saturation and
// value gives h = 1.5, c = 1, x = 0.5, hence (0.5, 1, 0).
Color hsvToRgb(Hsv hsv, float alpha) {
  float h = (hsv.h - std::floor(hsv.h)) * 6;
  float c = hsv.v * hsv.s;
  float x = c * (1 - std::abs(std::fmod(h, 2.0f) - 1));
  float m = hsv.v - c;
  float r = 0, g = 0, b = 0;
  // A tiny negative hue can round up to exactly 6 after wrapping; the remainder brings it back to
  // red.
  switch (static_cast<int>(h) % 6) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return {r + m, g + m, b + m, alpha};
}

// Shows the colour without calling the listeners.
void ColorPicker::setup(Color initial) {
  alpha_ = initial.a;
  hsv_ = rgbToHsv(initial);
  showResult();
}

void ColorPicker::setHsv(Hsv hsv, bool notify) {
  hsv_ = {clamp01(hsv.h), clamp01(hsv.s), clamp01(hsv.v)};
  showResult();
  if (!notify) return;
  Color c = pickedColor();
  // Iterates over a copy, so a listener may add or remove listeners during the call.
  auto copy = listeners;
  for (auto& f : copy) f(c);
}

void ColorPicker::showResult() {
  if (Image* img = result.get()) img->color = pickedColor();
}

Rect ColorPicker::squareRect(const Rect& r) const { return {r.x, r.y, r.width * (1 - hueBarWidth - gap), r.height}; }

Rect ColorPicker::hueRect(const Rect& r) const {
  return {r.x + r.width * (1 - hueBarWidth), r.y, r.width * hueBarWidth, r.height};
}

void ColorPicker::populate(DrawList& list) {
  Rect sq = squareRect(drawRect), hb = hueRect(drawRect);
  if (sq.width <= 0 || sq.height <= 0) return;
  // Corners run lower-left, upper-left, upper-right, lower-right; the uv and colour arrays below
  // follow the same order.
  auto corners = [&](Rect r, Vec2(&out)[4]) {
    out[0] = toScreen(r.min());
    out[1] = toScreen({r.x, r.y + r.height});
    out[2] = toScreen(r.max());
    out[3] = toScreen({r.x + r.width, r.y});
  };
  const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const Color tint = drawColor();
  // Bilinear vertex colours give exactly value x lerp(white, hue, saturation).
  Vec2 pos[4];
  corners(sq, pos);
  Color pure = hsvToRgb({hsv_.h, 1, 1});
  const Color sqColors[4] = {Color::black() * tint, Color::white() * tint, pure * tint, Color::black() * tint};
  list.quad(pos, uv, sqColors, nullptr);
  // Hue bar: six bands from red at the bottom round to red at the top.
  for (int i = 0; i < 6; ++i) {
    Rect band{hb.x, hb.y + hb.height * static_cast<float>(i) / 6, hb.width, hb.height / 6};
    corners(band, pos);
    // Between neighbouring sixths of the hue one RGB channel changes, so blending the two end
    // colours gives the true hues in between.
    Color lo = hsvToRgb({static_cast<float>(i) / 6, 1, 1}) * tint;
    Color hi = hsvToRgb({static_cast<float>(i + 1) / 6, 1, 1}) * tint;
    const Color bandColors[4] = {lo, hi, hi, lo};
    list.quad(pos, uv, bandColors, nullptr);
  }
  // Markers: a ring at the picked saturation and value, a bar at the hue.
  auto frame = [&](Rect r, Color c) {
    Rect edges[4] = {{r.x, r.y, r.width, kMarkerLine},
                     {r.x, r.y + r.height - kMarkerLine, r.width, kMarkerLine},
                     {r.x, r.y, kMarkerLine, r.height},
                     {r.x + r.width - kMarkerLine, r.y, kMarkerLine, r.height}};
    for (Rect& e : edges) {
      corners(e, pos);
      list.quad(pos, uv, c * tint, nullptr);
    }
  };
  Vec2 at{sq.x + hsv_.s * sq.width, sq.y + hsv_.v * sq.height};
  Color markColor = hsv_.v > 0.5f ? Color::black() : Color::white();
  frame({at.x - kMarkerSize * 0.5f, at.y - kMarkerSize * 0.5f, kMarkerSize, kMarkerSize}, markColor);
  float hy = hb.y + hsv_.h * hb.height;
  // The frame is three lines high, 7.5 units, centred on the hue: two edges of 2.5 with a gap of
  // 2.5 between them.
  frame({hb.x - kMarkerLine, hy - kMarkerLine * 1.5f, hb.width + kMarkerLine * 2, kMarkerLine * 3}, Color::white());
}

void ColorPicker::pick(const PointerEventData& e, bool press) {
  Vec2 local;
  if (!screenPointToLocalPointInRectangle(rectTransform(), e.position, e.pressEventCamera.get(), local)) return;
  Rect whole = rectTransform().rect();
  Rect sq = squareRect(whole), hb = hueRect(whole);
  // The press chooses the region and later drags keep it, so a drag that strays over the other
  // part still changes what it began on. The split lies mid-gap: at width 100 with the default
  // shares the square ends at 82, the bar starts at 86 and the split is at 84.
  if (press) dragging_ = local.x >= hb.x - whole.width * gap * 0.5f ? Region::HueBar : Region::Square;
  Hsv next = hsv_;
  if (dragging_ == Region::Square && sq.width > 0 && sq.height > 0) {
    next.s = clamp01((local.x - sq.x) / sq.width);
    next.v = clamp01((local.y - sq.y) / sq.height);
  } else if (dragging_ == Region::HueBar && hb.height > 0) {
    next.h = clamp01((local.y - hb.y) / hb.height);
  }
  setHsv(next);
}

void ColorPicker::OnPointerDown(const PointerEventData& e) { pick(e, true); }
void ColorPicker::OnDrag(const PointerEventData& e) { pick(e, false); }

void ColorPicker::describe(Describer<ColorPicker>& d) {
  d.base<Graphic>();
  d.field("hsv", &ColorPicker::hsv_);
  d.field("result", &ColorPicker::result);
}

}  // namespace engine
