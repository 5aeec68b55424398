#include "content/Scenes.h"

#include "content/cameras/CameraWall.h"
#include "content/demo/AnimationDemo.h"
#include "content/demo/CharacterDemo.h"
#include "content/demo/PhysicsDemo.h"
#include "content/demo/RenderDemo.h"
#include "content/demo/UiDemo.h"
#include "content/hub/HubScene.h"
#include "content/motorbike/MotoTrack.h"

namespace content {

void registerScenes(engine::SceneRegistry& registry) {
  registry.add("Hub", buildHub);
  registry.add("Yard", buildYard);
  registry.add("Empty", [](engine::Scene&) {});
  registry.add("RenderDemo", buildRenderDemo);
  registry.add("UiDemo", buildUiDemo);
  registry.add("AnimationDemo", buildAnimationDemo);
  registry.add("PhysicsDemo", buildPhysicsDemo);
  registry.add("MotoTrack", buildMotoTrack);
  registry.add("CharacterDemo", buildCharacterDemo);
  registry.add("CameraWall", buildCameraWall);
}

}  // namespace content
