/*
 * Turns a sampled centre line into meshes for the road surface, its side walls and its painted
 * lines. All three place their vertices through surfaceHeight, so paint and walls follow the same
 * bumps and banks as the strip. Markings first cut the path into painted stretches, using sampleAt
 * for the exact ends, and then lay each stretch as a narrow ribbon. The samples must be in order
 * of rising distance, and fewer than two of them give empty geometry.
 */
#include "content/prefabs/RoadGeometry.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

Vec3 at(const PathSample& s, const StripSettings& strip, float offset, float lift = 0) {
  Vec2 p = s.point + s.right() * offset;
  return {p.x, surfaceHeight(s, strip, offset) + lift, p.y};
}

// A ribbon between two offsets across the strip, through the given samples.
void addRibbon(Geometry& g, const std::vector<PathSample>& samples, const StripSettings& strip, float left, float right,
               float lift, Color color, float uvMetres) {
  if (samples.size() < 2) return;
  uint32_t prevL = 0, prevR = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const PathSample& s = samples[i];
    Vec3 a = at(s, strip, left, lift), b = at(s, strip, right, lift);
    Vec3 along = Vec3(s.direction.x, 0, s.direction.y);
    if (i + 1 < samples.size())
      along = at(samples[i + 1], strip, 0) - at(s, strip, 0);
    else
      along = at(s, strip, 0) - at(samples[i - 1], strip, 0);
    // The difference between neighbouring centre points carries the slope of a bump and b - a
    // carries the bank, so the normal tilts with both. The last sample has no successor and looks
    // back instead.
    Vec3 n = engine::normalized(engine::cross(along, b - a));
    // Taken from the path distance and not the sample index, so uneven spacing does not stretch
    // the texture: at 6 metres per repeat, 12 metres along gives v = 2.
    float v = s.distance / uvMetres;
    uint32_t l = g.addVertex(a, n, Vec2(0, v), color);
    uint32_t r = g.addVertex(b, n, Vec2(1, v), color);
    if (i > 0) {
      // Clockwise from above: previous left, this left, this right.
      g.addTriangle(prevL, l, r);
      g.addTriangle(prevL, r, prevR);
    }
    prevL = l;
    prevR = r;
  }
}

}  // namespace

float surfaceHeight(const PathSample& s, const StripSettings& strip, float offset) {
  float h = strip.baseHeight + s.height;
  if (s.bankDegrees != 0 && s.turnSign != 0) {
    // The outer edge lies away from the turn centre; the inner edge stays on the ground.
    float outward = -offset * s.turnSign;
    // The bracket is 0 at the inner edge and the full width at the outer one. For a strip 10 m
    // wide banked 20 degrees, the centre line rises 1.82 m and the outer edge 3.64 m.
    h += std::tan(s.bankDegrees * engine::kDeg2Rad) * (outward + strip.width * 0.5f);
  }
  return h;
}

PathSample sampleAt(const std::vector<PathSample>& samples, float distance) {
  if (samples.empty()) return {};
  if (distance <= samples.front().distance) return samples.front();
  if (distance >= samples.back().distance) return samples.back();
  auto it = std::lower_bound(samples.begin(), samples.end(), distance,
                             [](const PathSample& s, float d) { return s.distance < d; });
  // The two early returns leave distance strictly between the first and last sample, so the search
  // cannot return begin or end and it - 1 is valid.
  const PathSample& b = *it;
  const PathSample& a = *(it - 1);
  float t = (distance - a.distance) / std::max(1e-6f, b.distance - a.distance);
  PathSample s = a;
  s.point = a.point + (b.point - a.point) * t;
  Vec2 dir = a.direction + (b.direction - a.direction) * t;
  s.direction = glm::length(dir) > 1e-6f ? glm::normalize(dir) : a.direction;
  s.distance = distance;
  s.height = a.height + (b.height - a.height) * t;
  s.bankDegrees = a.bankDegrees + (b.bankDegrees - a.bankDegrees) * t;
  s.turnSign = t < 0.5f ? a.turnSign : b.turnSign;
  // Where a straight meets an arc one sign is 0, and surfaceHeight ignores the bank when the sign
  // is 0. Taking the non-zero neighbour keeps the banked height there.
  if (s.turnSign == 0) s.turnSign = a.turnSign != 0 ? a.turnSign : b.turnSign;
  return s;
}

Geometry buildStrip(const std::vector<PathSample>& samples, const StripSettings& strip) {
  Geometry g;
  float h = strip.width * 0.5f;
  addRibbon(g, samples, strip, -h, h, 0, strip.color, strip.uvMetres);
  return g;
}

Geometry buildSkirts(const std::vector<PathSample>& samples, const StripSettings& strip) {
  Geometry g;
  if (samples.size() < 2) return g;
  float half = strip.width * 0.5f;
  // Measured from the base height and not from the bumped surface, so the lower edge stays level
  // and the walls grow taller under jumps and banks.
  float bottom = strip.baseHeight - strip.skirtDepth;
  for (size_t i = 1; i < samples.size(); ++i) {
    const PathSample& a = samples[i - 1];
    const PathSample& b = samples[i];
    for (float side : {-1.0f, 1.0f}) {
      Vec3 ta = at(a, strip, side * half), tb = at(b, strip, side * half);
      Vec3 ba(ta.x, bottom, ta.z), bb(tb.x, bottom, tb.z);
      // Faces outward: clockwise as seen from that side.
      if (side > 0)
        g.addQuad(ba, ta, tb, bb, strip.color, Vec2(1, (ta.y - bottom) / strip.uvMetres));
      else
        g.addQuad(bb, tb, ta, ba, strip.color, Vec2(1, (ta.y - bottom) / strip.uvMetres));
    }
  }
  return g;
}

Geometry buildMarkings(const std::vector<PathSample>& samples, const StripSettings& strip, const MarkingSettings& m) {
  Geometry g;
  if (samples.size() < 2) return g;
  float first = samples.front().distance + m.trimStart;
  float last = samples.back().distance - m.trimEnd;
  if (last <= first) return g;
  float hw = m.lineWidth * 0.5f;

  // The samples between two distances, with interpolated ends.
  auto span = [&](float from, float to) {
    // Samples inside the stretch are kept as well as its two ends, so a long line still bends with
    // the road.
    std::vector<PathSample> out{sampleAt(samples, from)};
    for (auto& s : samples)
      if (s.distance > from && s.distance < to) out.push_back(s);
    out.push_back(sampleAt(samples, to));
    return out;
  };

  if (m.centreLine) {
    float period = m.dashMetres + m.gapMetres;
    // With 3 m dashes and 6 m gaps a 20 m stretch gets dashes at 0-3, 9-12 and 18-20, the last one
    // clipped. Dash and gap together must be more than 0 for d to advance.
    for (float d = first; d < last; d += period) {
      float end = std::min(last, d + m.dashMetres);
      addRibbon(g, span(d, end), strip, -hw, hw, m.lift, m.centreColor, 1);
    }
  }
  if (m.edgeLines) {
    float edge = strip.width * 0.5f - m.edgeInset;
    for (int side : {-1, 1}) {
      // Painted runs are the trimmed length minus this side's gaps.
      std::vector<std::pair<float, float>> runs{{first, last}};
      for (auto& gap : m.gaps) {
        if (gap.side != 0 && gap.side != side) continue;
        std::vector<std::pair<float, float>> next;
        // Each gap is cut out of what earlier gaps left, so gaps may overlap and come in any
        // order. A run of 0-100 with a gap of 40-50 becomes 0-40 and 50-100.
        for (auto [a, b] : runs) {
          if (gap.to <= a || gap.from >= b) {
            next.push_back({a, b});
            continue;
          }
          if (gap.from > a) next.push_back({a, gap.from});
          if (gap.to < b) next.push_back({gap.to, b});
        }
        runs = std::move(next);
      }
      for (auto [a, b] : runs)
        if (b - a > 0.05f) addRibbon(g, span(a, b), strip, side * edge - hw, side * edge + hw, m.lift, m.edgeColor, 1);
    }
  }
  return g;
}

}  // namespace content
