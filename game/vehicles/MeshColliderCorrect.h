#pragma once
// Sits on a vehicle's invisible collider copy (the detailed non-convex copy of its body mesh that
// follows the body every physics step). Whatever other code hangs on the copy, such as bullet
// holes, moves over to the visible body mesh on the copy's next contact.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class MeshColliderCorrect : public engine::Behaviour {
 public:
  engine::Handle<engine::SceneObject> Mesh;  // the visible body mesh that takes the children
  // The copy's own transform and everything below it, gathered at the latest contact.
  std::vector<engine::Handle<engine::Transform>> gameobjectschilds;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;

  static void describe(engine::Describer<MeshColliderCorrect>& d);

 private:
  void handChildrenToMesh();
};

}  // namespace game
