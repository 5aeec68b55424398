/*
 * Turns an image element into quads and triangles in the frame's draw list. populate() takes the
 * laid-out drawRect, which must be set before the call, and picks one of three builders; a sliced
 * image without a sprite is drawn as a plain quad. The builders work in local rectangle space,
 * pair each point with a texture coordinate and convert positions through toScreen() last.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A zero side maps to the start of the texture range instead of dividing by zero.
Vec2 mapUv(Rect r, Rect uv, Vec2 p) {
  float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
  float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
  return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Where a ray from the rectangle's centre at an angle (degrees, 0 = up, clockwise) leaves it.
Vec2 boundaryPoint(Rect r, float degrees) {
  float a = degrees * kDeg2Rad;
  Vec2 d{std::sin(a), std::cos(a)};
  Vec2 half = r.size() * 0.5f;
  // The nearer of the two edge distances wins. In a 200 by 100 rectangle at 45 degrees, tx is 141
  // and ty 70.7, so the ray leaves through the top edge, 50 right of the centre. A ray along one
  // axis gets 1e30 for the other, which then never wins.
  float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  return r.center() + d * std::min(tx, ty);
}
}  // namespace

Rect Image::uvRect() const {
  if (!sprite) return {0, 0, 1, 1};
  Rect p = sprite.pixelRect();
  float w = static_cast<float>(sprite.texture->width()), h = static_cast<float>(sprite.texture->height());
  return {p.x / w, p.y / h, p.width / w, p.height / h};
}

void Image::populate(DrawList& list) {
  Rect r = drawRect;
  if (r.width == 0 && r.height == 0) return;
  Rect uv = uvRect();
  if (type == Type::Sliced && sprite) {
    addSliced(list, r);
  } else if (type == Type::Filled) {
    addFilled(list, r, uv);
  } else {
    addSimple(list, r, uv);
  }
}

void Image::addSimple(DrawList& list, Rect r, Rect uv) {
  const Vec2 pos[4] = {toScreen({r.x, r.y}), toScreen({r.x, r.y + r.height}), toScreen(r.max()),
                       toScreen({r.x + r.width, r.y})};
  const Vec2 tc[4] = {uv.min(), {uv.x, uv.y + uv.height}, uv.max(), {uv.x + uv.width, uv.y}};
  list.quad(pos, tc, drawColor(), sprite.texture.get());
}

void Image::addSliced(DrawList& list, Rect r) {
  // Nine patches: the corners keep their size, the edges and the middle stretch.
  Rect px = sprite.pixelRect();
  float tw = static_cast<float>(sprite.texture->width()), th = static_cast<float>(sprite.texture->height());
  Vec4 b = sprite.border * borderScale;
  // Borders wider than the rectangle shrink together so the corners never overlap.
  float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1;
  float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1;
  // With borders of 30 and 30 in a width of 40, sx is 2/3: each corner takes 20 and the middle
  // column has no width left.
  float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
  float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
  // Texture cuts use the unscaled border, since borderScale changes only the size on screen.
  float us[4] = {px.x / tw, (px.x + sprite.border.x) / tw, (px.x + px.width - sprite.border.z) / tw,
                 (px.x + px.width) / tw};
  float vs[4] = {px.y / th, (px.y + sprite.border.y) / th, (px.y + px.height - sprite.border.w) / th,
                 (px.y + px.height) / th};
  Color c = drawColor();
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const Vec2 pos[4] = {toScreen({xs[i], ys[j]}), toScreen({xs[i], ys[j + 1]}), toScreen({xs[i + 1], ys[j + 1]}),
                           toScreen({xs[i + 1], ys[j]})};
      const Vec2 tc[4] = {{us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
      list.quad(pos, tc, c, sprite.texture.get());
    }
  }
}

void Image::addFilled(DrawList& list, Rect r, Rect uv) {
  float amount = clamp01(fillAmount);
  if (amount <= 0) return;
  if (fillMethod == FillMethod::Horizontal) {
    // Cropping the rectangle and the texture range by the same fraction reveals the sprite instead
    // of squeezing it.
    addSimple(list, {r.x, r.y, r.width * amount, r.height}, {uv.x, uv.y, uv.width * amount, uv.height});
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    addSimple(list, {r.x, r.y, r.width, r.height * amount}, {uv.x, uv.y, uv.width, uv.height * amount});
    return;
  }
  // Radial: a fan from the centre; the rectangle's corners are fan points so the edge stays straight.
  float sweep = 360 * amount;
  float cornerAt[4];
  Vec2 half = r.size() * 0.5f;
  // For 200 by 100 this is 63.4 degrees, which puts the corners at 63.4, 116.6, 243.4 and 296.6.
  float c0 = std::atan2(half.x, half.y) * kRad2Deg;  // angle of the upper-right corner from up
  cornerAt[0] = c0;
  cornerAt[1] = 180 - c0;
  cornerAt[2] = 180 + c0;
  cornerAt[3] = 360 - c0;
  std::vector<float> angles{0};
  for (float c : cornerAt) {
    float a = fillClockwise ? c : 360 - c;
    // Corners beyond the sweep are left out: a quarter fill of that rectangle keeps 0, 63.4 and
    // 90, giving two triangles.
    if (a > 0 && a < sweep) angles.push_back(a);
  }
  angles.push_back(sweep);
  // Counter-clockwise corners arrive in descending order, and the fan needs neighbouring angles
  // side by side.
  std::sort(angles.begin(), angles.end());
  Vec2 centre = r.center();
  Color col = drawColor();
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    // Angles were collected as distance travelled from the top, so negating them mirrors the fan
    // to the left.
    float a0 = fillClockwise ? angles[i] : -angles[i];
    float a1 = fillClockwise ? angles[i + 1] : -angles[i + 1];
    Vec2 p0 = boundaryPoint(r, a0), p1 = boundaryPoint(r, a1);
    const Vec2 pos[3] = {toScreen(centre), toScreen(p0), toScreen(p1)};
    const Vec2 tc[3] = {mapUv(r, uv, centre), mapUv(r, uv, p0), mapUv(r, uv, p1)};
    list.triangle(pos, tc, col, sprite.texture.get());
  }
}

void Image::describe(Describer<Image>& d) {
  d.base<Graphic>();
  d.field("type", &Image::type);
  d.field("fillMethod", &Image::fillMethod);
  d.field("fillAmount", &Image::fillAmount);
}

}  // namespace engine
