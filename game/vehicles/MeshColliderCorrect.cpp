/*
 * On contact, moves all descendants of this object directly under Mesh's object, which flattens
 * their hierarchy. With no children left, later contacts return at once.
 */
#include "game/vehicles/MeshColliderCorrect.h"

namespace game {

using namespace engine;

namespace {
void gather(Transform& t, std::vector<Handle<Transform>>& out) {
  out.emplace_back(&t);
  for (Transform* c : t.children()) gather(*c, out);
}
}  // namespace

void MeshColliderCorrect::OnCollisionEnter(const Collision&) { handChildrenToMesh(); }
void MeshColliderCorrect::OnCollisionStay(const Collision&) { handChildrenToMesh(); }

void MeshColliderCorrect::handChildrenToMesh() {
  Transform& self = transform();
  if (self.childCount() == 0 || !Mesh) return;
  gameobjectschilds.clear();
  // The full list is taken before anything moves, because setParent changes the child lists that
  // gather walks. It includes this object itself, which the loop skips.
  gather(self, gameobjectschilds);
  for (Handle<Transform>& t : gameobjectschilds)
    if (t && t.get() != &self) t->setParent(&Mesh->transform(), true);
}

void MeshColliderCorrect::describe(Describer<MeshColliderCorrect>& d) {
  d.field("Mesh", &MeshColliderCorrect::Mesh);
  d.field("gameobjectschilds", &MeshColliderCorrect::gameobjectschilds);
}

}  // namespace game
