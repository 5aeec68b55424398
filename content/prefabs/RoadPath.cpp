/*
 * Converts a road layout of straights, arcs and bumps into a list of positioned samples, and
 * answers distance questions about it. samplePath walks the pieces in order, carrying position,
 * heading and distance travelled from one to the next, and asks bumpHeight and bankAt for the
 * height and bank at each sample. The result has at least the start sample, even for a path with
 * no pieces.
 */
#include "content/prefabs/RoadPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {

namespace {

// Arcs are cut into pieces of at most this turn so tight curves stay round.
constexpr float kMaxDegreesPerSample = 4;

float smoothstep01(float t) {
  t = engine::clamp01(t);
  return t * t * (3 - 2 * t);
}

// Bank of a piece near its ends fades in and out so the berm's edge has no step.
float bankAt(const PathPiece& piece, float along, float pieceLength, float blend) {
  if (piece.bankDegrees == 0) return 0;
  // Distance to the nearer end, so a piece shorter than twice the blend never reaches its full
  // bank: an 18 m arc with a 12 m blend peaks at about 84 percent.
  float edge = std::min(along, pieceLength - along);
  float ramp = blend > 0 ? smoothstep01(edge / blend) : 1;
  return piece.bankDegrees * ramp;
}

}  // namespace

float PathPiece::arcLength() const {
  if (radius <= 0) return length;
  return radius * std::abs(turnDegrees) * engine::kDeg2Rad;
}

float RoadPath::length() const {
  float total = 0;
  for (auto& p : pieces) total += p.arcLength();
  return total;
}

float bumpHeight(const RoadPath& path, float distance) {
  float h = 0;
  for (auto& b : path.bumps) {
    float s = distance - b.at;
    // Past this check s lies strictly inside the bump, so a ramp of zero length is never divided
    // by.
    if (s <= 0 || s >= b.span()) continue;
    float v;
    if (s < b.rampUp) {
      v = s / b.rampUp;
    } else if (s < b.rampUp + b.top) {
      v = 1;
    } else {
      v = 1 - (s - b.rampUp - b.top) / b.rampDown;
    }
    // Overlapping bumps give the higher of the two, not their sum.
    h = std::max(h, v * b.height);
  }
  return h;
}

std::vector<PathSample> samplePath(const RoadPath& path, float spacing) {
  std::vector<PathSample> out;
  Vec2 pos = path.start;
  float yaw = path.startYawDegrees;
  float travelled = 0;
  auto push = [&](Vec2 p, float y, float d, float bank, float turn) {
    PathSample s;
    s.point = p;
    s.direction = yawDirection(y);
    s.distance = d;
    s.height = bumpHeight(path, d);
    s.bankDegrees = bank;
    s.turnSign = turn;
    out.push_back(s);
  };
  push(pos, yaw, 0, 0, 0);
  // Bump feet and tops fall on samples so the slopes are straight.
  std::vector<float> bumpMarks;
  for (auto& b : path.bumps) {
    bumpMarks.push_back(b.at);
    bumpMarks.push_back(b.at + b.rampUp);
    bumpMarks.push_back(b.at + b.rampUp + b.top);
    bumpMarks.push_back(b.at + b.span());
  }
  for (auto& piece : path.pieces) {
    float len = piece.arcLength();
    if (len <= 0) continue;
    int steps = std::max(1, static_cast<int>(std::ceil(len / spacing)));
    // The finer of the two limits wins: a 90 degree arc of radius 10 is 15.7 m long, which needs 4
    // steps at 4 m spacing but 23 at 4 degrees each.
    if (piece.radius > 0)
      steps = std::max(steps, static_cast<int>(std::ceil(std::abs(piece.turnDegrees) / kMaxDegreesPerSample)));
    std::vector<float> cuts;
    for (int i = 1; i <= steps; ++i) cuts.push_back(len * static_cast<float>(i) / static_cast<float>(steps));
    // Marks within a centimetre of a piece's end are left out, since that end already has a sample
    // and a near copy would make a sliver.
    for (float m : bumpMarks)
      if (m > travelled + 0.01f && m < travelled + len - 0.01f) cuts.push_back(m - travelled);
    std::sort(cuts.begin(), cuts.end());

    float turnSign = piece.radius > 0 ? (piece.turnDegrees > 0 ? 1.0f : -1.0f) : 0.0f;
    Vec2 startPos = pos;
    float startYaw = yaw;
    // From the origin heading +z, a right turn of radius 10 has its centre at x = 10, z = 0, and
    // after 90 degrees ends at x = 10, z = 10. Straights do not use the centre.
    Vec2 centre = startPos + rightOf(yawDirection(startYaw)) * (piece.radius * turnSign);
    for (float along : cuts) {
      Vec2 p;
      float y;
      if (piece.radius > 0) {
        y = startYaw + piece.turnDegrees * (along / len);
        // The centre stays on the turn's inner side: right for right turns, left for left turns.
        p = centre - rightOf(yawDirection(y)) * (piece.radius * turnSign);
      } else {
        y = startYaw;
        p = startPos + yawDirection(y) * along;
      }
      push(p, y, travelled + along, bankAt(piece, along, len, path.bankBlendMetres), turnSign);
    }
    pos = out.back().point;
    yaw = startYaw + (piece.radius > 0 ? piece.turnDegrees : 0);
    travelled += len;
  }
  return out;
}

PathSample pathEnd(const RoadPath& path) {
  // The wide spacing only saves samples: points are computed from each piece's start, not added up
  // step by step, so the end does not move.
  auto s = samplePath(path, 1000);
  return s.back();
}

float distanceToSamples(const std::vector<PathSample>& samples, Vec2 p) {
  float best = std::numeric_limits<float>::max();
  for (size_t i = 1; i < samples.size(); ++i) {
    Vec2 a = samples[i - 1].point, b = samples[i].point;
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment, and two samples at the same place fall back
    // to the first. An empty list returns the largest float.
    float t = len2 > 0 ? engine::clamp01(glm::dot(p - a, ab) / len2) : 0;
    best = std::min(best, glm::length(p - (a + ab * t)));
  }
  if (samples.size() == 1) best = glm::length(p - samples[0].point);
  return best;
}

}  // namespace content
