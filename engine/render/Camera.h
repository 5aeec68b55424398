#pragma once
// A view into the scene. The first enabled camera (in creation order) renders the frame; the
// HUD draws over it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 point(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { Sky, SolidColor };

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000;   // metres
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in metres
  CameraClear clearFlags = CameraClear::Sky;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The first enabled camera of the active scene, or null.
  static Camera* main();
  // Enabled cameras of a scene in creation order.
  static std::vector<Camera*> allEnabled(Scene& scene);

  // Width over height of the screen.
  float aspect() const;
  // World to GL view space (the camera looks down -z there) and GL clip space.
  Mat4 viewMatrix() const;
  // The same from the pose the camera is drawn at this frame (between physics steps).
  Mat4 drawnViewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }
  // Pixels from the lower-left corner, z = distance in front of the camera in metres.
  Vec3 worldToScreenPoint(Vec3 world) const;
  // A ray from the camera through a pixel (from the lower-left corner).
  Ray screenPointToRay(Vec2 pixel) const;

  void OnEnable() override;
  void OnDisable() override;
  static void describe(Describer<Camera>& d);
};

}  // namespace engine
