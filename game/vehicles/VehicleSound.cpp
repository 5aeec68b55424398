/*
 * Mixes a vehicle's engine and tyre loops from its speed, throttle and wheel contacts. Each frame
 * an undriven vehicle is silenced and its state reset; otherwise eased revs set the volumes and
 * shared pitch of three engine loops. The wheels' ground hits then choose the surface clips and
 * the skid level. Sources are optional, as the helpers skip null ones.
 */
#include "game/vehicles/VehicleSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/Vehicle.h"

namespace game {

using namespace engine;

namespace {
// Throttle alone raises the revs this far (a blip standing still).
constexpr float kThrottleRevs = 0.3f;
// The low loop is loudest at these revs; the high one takes over above them.
constexpr float kLowPeak = 0.35f;
// Slip beyond the start that reaches full skid volume.
constexpr float kSkidRange = 0.4f;

// Keeps a looping source playing at a volume and pitch.
void drive(AudioSource* s, float volume, float pitch) {
  if (!s) return;
  s->volume = volume;
  s->pitch = pitch;
  // Starts the loop only when it is not running, so calling this every frame does not restart it.
  if (!s->isPlaying()) s->play();
}

void stop(AudioSource* s) {
  if (s && s->isPlaying()) s->stop();
}
}  // namespace

void VehicleSound::Start() {
  if (!vehicle) vehicle = getComponent<Vehicle>();
  silence();
}

void VehicleSound::silence() {
  for (AudioSource* s : {IdleEngine.get(), LowEngine.get(), HighEngine.get(), TyreRoll.get(), TyreSkid.get()}) stop(s);
}

// A tag without an entry falls back to the first surface; null means the list is empty. The
// pointer refers into Surfaces, so it holds only while that list is unchanged.
const VehicleSound::SurfaceSound* VehicleSound::surfaceOf(const std::string& tag) const {
  for (const SurfaceSound& s : Surfaces)
    if (s.Tag == tag) return &s;
  return Surfaces.empty() ? nullptr : &Surfaces.front();
}

void VehicleSound::Update() {
  Vehicle* v = vehicle.get();
  if (!v || !v->IsOn || !v->rb) {
    // Revs restart from zero, so the next drive climbs from idle instead of resuming the old
    // pitch.
    Revs = 0;
    Slip = 0;
    GroundTag.clear();
    silence();
    return;
  }
  const float speed = length(v->rb->velocity());
  // Half of RevSpeed at full throttle gives 0.5 + 0.3 = 0.8; reversing raises the revs just as
  // much.
  const float target = std::clamp(speed / RevSpeed + std::abs(v->_vertical) * kThrottleRevs, 0.0f, 1.0f);
  Revs = blendToward(Revs, target, rateFactor(RevRate, Time::deltaTime()));
  const float pitch = LowPitch + (HighPitch - LowPitch) * Revs;
  // Neighbouring loops crossfade: Revs 0.175 gives idle 0.5, low 0.5 and high 0. Idle is mute from
  // 0.35 and low from 0.7, but muted loops keep running.
  drive(IdleEngine.get(), clamp01(1 - Revs / kLowPeak), pitch);
  drive(LowEngine.get(), clamp01(1 - std::abs(Revs - kLowPeak) / kLowPeak), pitch);
  drive(HighEngine.get(), clamp01((Revs - kLowPeak) / (1 - kLowPeak)), pitch);

  // The tyres on the ground: the surface of the first one down, and the worst slip of any.
  Slip = 0;
  GroundTag.clear();
  for (const Handle<WheelCollider>& w : v->WheelColliders) {
    WheelHit h;
    if (!w || !w->getGroundHit(h)) continue;
    if (GroundTag.empty() && h.collider) GroundTag = h.collider->tag();
    Slip = std::max({Slip, std::abs(h.forwardSlip), std::abs(h.sidewaysSlip)});
  }
  // With no tagged ground under any wheel, as in the air, the tyres fall silent; the fallback
  // surface serves only unlisted tags.
  const SurfaceSound* ground = GroundTag.empty() ? nullptr : surfaceOf(GroundTag);
  if (!ground) {
    stop(TyreRoll.get());
    stop(TyreSkid.get());
    return;
  }
  // Clips are set before the drive calls below, so a source started there plays the current
  // surface.
  if (TyreRoll && TyreRoll->clip != ground->Roll) TyreRoll->clip = ground->Roll;
  if (TyreSkid && TyreSkid->clip != ground->Skid) TyreSkid->clip = ground->Skid;
  const float roll = clamp01(speed / RollSpeed);
  if (roll > 0) {
    // At half of RollSpeed the volume is 0.5 and the pitch 1.0.
    drive(TyreRoll.get(), roll, 0.8f + 0.4f * roll);
  } else {
    stop(TyreRoll.get());
  }
  // Slip 0.2 above SkidSlip gives half volume; at or below SkidSlip the loop stops.
  const float skid = clamp01((Slip - SkidSlip) / kSkidRange);
  if (skid > 0) {
    drive(TyreSkid.get(), skid, 1);
  } else {
    stop(TyreSkid.get());
  }
}

void VehicleSound::SurfaceSound::describe(Describer<SurfaceSound>& d) {
  d.field("Tag", &SurfaceSound::Tag);
  d.field("Roll", &SurfaceSound::Roll);
  d.field("Skid", &SurfaceSound::Skid);
}

void VehicleSound::describe(Describer<VehicleSound>& d) {
  using S = VehicleSound;
  d.field("vehicle", &S::vehicle);
  d.field("IdleEngine", &S::IdleEngine);
  d.field("LowEngine", &S::LowEngine);
  d.field("HighEngine", &S::HighEngine);
  d.field("TyreRoll", &S::TyreRoll);
  d.field("TyreSkid", &S::TyreSkid);
  d.field("Surfaces", &S::Surfaces);
  d.field("RevSpeed", &S::RevSpeed);
  d.field("RevRate", &S::RevRate);
  d.field("LowPitch", &S::LowPitch);
  d.field("HighPitch", &S::HighPitch);
  d.field("RollSpeed", &S::RollSpeed);
  d.field("SkidSlip", &S::SkidSlip);
  d.field("Revs", &S::Revs);
  d.field("Slip", &S::Slip);
  d.field("GroundTag", &S::GroundTag);
}

}  // namespace game
