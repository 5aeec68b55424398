/*
 * Each late update turns a part, stretches it, then places its anchor from the wheel pose and the
 * new z scale. Turning and stretching therefore use the anchor as it stood before that move.
 */
#include "game/vehicles/MotorcycleSuspensionScaler.h"

#include "engine/physics/WheelCollider.h"

namespace game {

using namespace engine;

void MotorcycleSuspensionScaler::LateUpdate() {
  if (!WheelTarget) return;
  Transform& p = transform();
  Transform& w = *WheelTarget;

  if (LookAt) {
    const Vec3 d = InvertLookAt ? (w.position() - p.position()) + p.up() * HeightOffset
                                : (p.position() - w.position()) - p.up() * HeightOffset;
    const Vec3 up = p.parent() ? p.parent()->up() : axis::up;
    p.setRotation(lookRotation(d, up));
    // With local y zeroed, the part can only pitch and roll within its parent, never yaw.
    const Vec3 e = p.localEulerAngles();
    p.setLocalEulerAngles(Vec3(e.x, 0, e.z));
  }

  if (Scale) {
    const float stretch = distance(p.position(), w.position()) * LenghtOffset;
    // The limit is compared with the scale, not with metres; at or past it the part keeps its last
    // length.
    if (MaxDistance == 0 || stretch < MaxDistance) {
      const Vec3 s = p.localScale();
      p.setLocalScale(Vec3(s.x, s.y, stretch));
    }
  }

  // The anchor follows the wheel; the part's stretch only counts from the next frame.
  if (WheelColliderTarget && HandleBarForwardDirection) {
    Vec3 c;
    Quat r;
    WheelColliderTarget->getWorldPose(c, r);
    const Vec3 f = HandleBarForwardDirection->forward();
    // Equals c + f * Offset * (1 - z scale): scale 1 puts the anchor on c, scale 1.5 with Offset
    // 0.1 puts it 0.05 m behind along f.
    w.setPosition(c - f * Offset * p.localScale().z + f * Offset);
  }
}

void MotorcycleSuspensionScaler::describe(Describer<MotorcycleSuspensionScaler>& d) {
  using S = MotorcycleSuspensionScaler;
  d.field("WheelTarget", &S::WheelTarget);
  d.field("Scale", &S::Scale);
  d.field("LenghtOffset", &S::LenghtOffset);
  d.field("MaxDistance", &S::MaxDistance);
  d.field("LookAt", &S::LookAt);
  d.field("InvertLookAt", &S::InvertLookAt);
  d.field("HeightOffset", &S::HeightOffset);
  d.field("WheelColliderTarget", &S::WheelColliderTarget);
  d.field("HandleBarForwardDirection", &S::HandleBarForwardDirection);
  d.field("Offset", &S::Offset);
}

}  // namespace game
