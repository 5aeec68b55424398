/*
 * Turns a camera's pose and lens settings into view and projection matrices, and converts between
 * world points and screen pixels with them. Enabled cameras register with the scene's RenderWorld,
 * whose list decides which one is main. Picking and screen points use the transform's own pose,
 * while drawnViewMatrix uses the pose shown this frame.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/DrawnPoses.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Camera* Camera::main() {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt) return nullptr;
  auto list = allEnabled(rt->scene());
  return list.empty() ? nullptr : list.front();
}

std::vector<Camera*> Camera::allEnabled(Scene& scene) {
  RenderWorld* w = scene.findSystem<RenderWorld>();
  if (!w) return {};
  return w->cameras();
}

float Camera::aspect() const {
  Vec2 s = scene().runtime().input().screenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

namespace {
Mat4 viewFrom(Vec3 position, Quat rotation) {
  // Our world is left-handed with z forward; GL's view space looks down -z, so mirror z.
  Mat4 pose = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
  // The mirror is applied after the inverse pose: a point 5 m ahead has z = 5 in camera space and
  // -5 in view space.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
}
}  // namespace

Mat4 Camera::viewMatrix() const { return viewFrom(transform().position(), transform().rotation()); }

Mat4 Camera::drawnViewMatrix() const {
  DrawnPoses::Pose p = DrawnPoses::pose(scene().findSystem<DrawnPoses>(), transform());
  return viewFrom(p.position, p.rotation);
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
  // Keeps near above zero and far beyond near, since equal planes would divide by zero in the
  // projection.
  float n = std::max(nearClipPlane, 1e-3f);
  float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    float h = orthographicSize;
    return glm::ortho(-h * aspectRatio, h * aspectRatio, -h, h, n, f);
  }
  return glm::perspective(glm::radians(clampf(fieldOfView, 1, 179)), aspectRatio, n, f);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec2 s = scene().runtime().input().screenSize();
  Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1);
  // Avoids dividing by zero for points in the camera's plane. A point behind the camera still gets
  // pixel coordinates, but its returned depth is negative, so callers must check z.
  float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  Vec2 ndc(clip.x / w, clip.y / w);
  float depth = dot(world - transform().position(), transform().forward());
  return Vec3((ndc.x * 0.5f + 0.5f) * s.x, (ndc.y * 0.5f + 0.5f) * s.y, depth);
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
  Vec2 s = scene().runtime().input().screenSize();
  Vec2 ndc(s.x > 0 ? pixel.x / s.x * 2 - 1 : 0, s.y > 0 ? pixel.y / s.y * 2 - 1 : 0);
  Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
  // Unprojects the pixel on the near and far planes, which serves perspective and orthographic
  // views alike; the ray starts on the near plane. On a 1280 pixel wide screen, x = 960 gives 0.5.
  Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
  Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  return {pa, normalized(pb - pa)};
}

void Camera::OnEnable() { RenderWorld::of(scene()).add(this); }
void Camera::OnDisable() { RenderWorld::of(scene()).remove(this); }

void Camera::describe(Describer<Camera>& d) {
  d.field("fieldOfView", &Camera::fieldOfView);
  d.field("nearClipPlane", &Camera::nearClipPlane);
  d.field("farClipPlane", &Camera::farClipPlane);
  d.field("orthographic", &Camera::orthographic);
  d.field("orthographicSize", &Camera::orthographicSize);
}

}  // namespace engine
