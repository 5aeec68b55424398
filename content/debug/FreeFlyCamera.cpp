/*
 * Flies a debug camera through the scene and hands the view back afterwards. Taking off disables
 * the other enabled cameras and remembers them; while flying, each late update hides the HUD,
 * reads the input and moves the camera. Landing restores what was remembered. Yaw and pitch are
 * the source of the rotation, which is rebuilt from them every flying frame.
 */
#include "content/debug/FreeFlyCamera.h"

#include "content/debug/DebugOverlay.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace content {

using namespace engine;

namespace {
constexpr float kPitchLimit = 89;  // degrees: never straight up or down, where yaw is undefined
constexpr int kRightMouseButton = 1;
}  // namespace

Camera* FreeFlyCamera::ownCamera() const { return getComponent<Camera>(); }

void FreeFlyCamera::Start() {
  Vec3 e = transform().eulerAngles();
  yaw = e.y;
  // Turns an angle such as 350 into -10, since the pitch limit works on a range around zero.
  pitch = e.x > 180 ? e.x - 360 : e.x;
  // Another camera already showing the world keeps the view until flight is asked for.
  Camera* own = ownCamera();
  if (own && !flying)
    for (Camera* c : Camera::allEnabled(scene()))
      if (c != own) {
        own->setEnabled(false);
        break;
      }
}

void FreeFlyCamera::setFlying(bool on) {
  // A repeated call must not run the switch again, as the lists hold what the matching landing has
  // to restore.
  if (on == flying) return;
  flying = on;
  Camera* own = ownCamera();
  if (on) {
    for (Camera* c : Camera::allEnabled(scene()))
      if (c != own) {
        c->setEnabled(false);
        // Handles, because a camera may be destroyed during the flight; landing then skips it.
        suspended_.push_back(Handle<Camera>(c));
      }
    if (own) own->setEnabled(true);
    return;
  }
  for (auto& h : hiddenHud_)
    if (Canvas* c = h.get()) c->setEnabled(true);
  hiddenHud_.clear();
  bool restored = false;
  for (auto& h : suspended_)
    if (Camera* c = h.get()) {
      c->setEnabled(true);
      restored = true;
    }
  suspended_.clear();
  // With no game camera to give the view back to, this one keeps showing the world.
  if (own && restored) own->setEnabled(false);
}

void FreeFlyCamera::jumpTo(int i) {
  if (i < 0 || i >= static_cast<int>(viewpoints.size())) return;
  const FlyViewpoint& v = viewpoints[static_cast<size_t>(i)];
  transform().setPosition(v.position);
  // Setting the rotation alone would not last: the next flying frame would overwrite it from yaw
  // and pitch.
  yaw = v.yawDegrees;
  pitch = v.pitchDegrees;
  applyPose();
}

void FreeFlyCamera::applyPose() {
  pitch = clampf(pitch, -kPitchLimit, kPitchLimit);
  transform().setRotation(euler(pitch, yaw, 0));
}

// Runs every flying frame to catch canvases enabled since the last one. Those already off are not
// recorded, so landing leaves them off.
void FreeFlyCamera::hideHud() {
  for (Canvas* c : scene().findObjectsOfType<Canvas>()) {
    if (!c->enabled() || c->getComponent<DebugOverlay>()) continue;
    c->setEnabled(false);
    hiddenHud_.push_back(Handle<Canvas>(c));
  }
}

void FreeFlyCamera::LateUpdate() {
  // Landing returns on the next line, before the HUD could be hidden again.
  if (Input::getKeyDown(toggleKey)) setFlying(!flying);
  if (!flying) return;
  hideHud();

  constexpr Key kDigits[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5,
                             Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9};
  for (int i = 0; i < 9; ++i)
    if (Input::getKeyDown(kDigits[i])) jumpTo(i);

  // Unscaled, so flight keeps its speed in slow motion.
  float dt = Time::unscaledDeltaTime();
  if (Input::getMouseButton(kRightMouseButton)) {
    Vec2 d = Input::state().mouseDelta();
    // The mouse delta already covers the whole frame, so unlike the key turns it is not multiplied
    // by dt.
    yaw += d.x * mouseDegreesPerPixel;
    pitch += d.y * mouseDegreesPerPixel;
  }
  auto held = [](Key k) { return Input::getKey(k) ? 1.0f : 0.0f; };
  yaw += (held(Key::RightArrow) - held(Key::LeftArrow)) * keyTurnDegrees * dt;
  pitch += (held(Key::DownArrow) - held(Key::UpArrow)) * keyTurnDegrees * dt;
  applyPose();

  // Taken after the pose is applied, so movement follows this frame's heading. E and Q move along
  // the world's vertical, whatever the pitch.
  Vec3 move = transform().forward() * (held(Key::W) - held(Key::S)) +
              transform().right() * (held(Key::D) - held(Key::A)) + axis::up * (held(Key::E) - held(Key::Q));
  float speed = moveSpeed * ((Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift)) ? fastMultiplier : 1.0f);
  // Normalising keeps W and D together from flying about 1.4 times as fast. The length check skips
  // the zero vector, as when W and S cancel out.
  if (sqrLength(move) > 0) transform().setPosition(transform().position() + normalized(move) * speed * dt);
}

void FreeFlyCamera::describe(Describer<FreeFlyCamera>& d) {
  d.field("flying", &FreeFlyCamera::flying);
  d.field("moveSpeed", &FreeFlyCamera::moveSpeed);
  d.field("fastMultiplier", &FreeFlyCamera::fastMultiplier);
  d.field("yaw", &FreeFlyCamera::yaw);
  d.field("pitch", &FreeFlyCamera::pitch);
  d.op("ToggleFlight", &FreeFlyCamera::toggleFlight);
}

}  // namespace content
