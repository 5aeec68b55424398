// The humanoid's shapes as mesh renderers (built when the renderer is part of the build).

#include <gtest/gtest.h>

#include <set>

#include "content/humanoid/HumanoidMeshes.h"
#include "content/humanoid/HumanoidRig.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

TEST(HumanoidMeshes, EveryShapeDrawsWithSharedMeshesAndMaterials) {
  Runtime rt;
  SceneObject* root = nullptr;
  rt.loadSceneNow("t", [&](Scene& s) {
    root = &s.createObject("Figure");
    content::buildHumanoid(*root, content::HumanoidLook::rider());
    content::attachShapeRenderers(*root);
    content::attachShapeRenderers(*root);  // a second call adds nothing
  });
  auto shapes = root->getComponentsInChildren<content::BoneShape>();
  auto renderers = root->getComponentsInChildren<MeshRenderer>();
  ASSERT_EQ(renderers.size(), shapes.size());
  std::set<const Mesh*> meshes;
  std::set<const Material*> materials;
  for (MeshRenderer* r : renderers) {
    ASSERT_TRUE(r->mesh && r->material);
    meshes.insert(r->mesh.get());
    materials.insert(r->material.get());
  }
  // Left and right limbs share a mesh; one material per colour of the look.
  EXPECT_LT(meshes.size(), shapes.size());
  EXPECT_LE(materials.size(), 5u);
}
