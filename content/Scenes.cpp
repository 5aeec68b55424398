#include "content/Scenes.h"

#include "content/demo/RenderDemo.h"
#include "content/demo/UiDemo.h"
#include "content/demo/AnimationDemo.h"
#include "content/demo/CharacterDemo.h"
#include "content/demo/PhysicsDemo.h"
#include "engine/core/SceneObject.h"

namespace content {

void registerScenes(engine::SceneRegistry& registry) {
  // Placeholder worlds until the Hub is authored: an empty scene and a small one to load by name.
  registry.add("Hub", [](engine::Scene& scene) { scene.createObject("Spawn"); });
  registry.add("Empty", [](engine::Scene&) {});
  registry.add("RenderDemo", buildRenderDemo);
  registry.add("UiDemo", buildUiDemo);
  registry.add("AnimationDemo", buildAnimationDemo);
  registry.add("PhysicsDemo", buildPhysicsDemo);
  registry.add("CharacterDemo", buildCharacterDemo);
}

}  // namespace content
