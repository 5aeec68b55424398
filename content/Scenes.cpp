#include "content/Scenes.h"

#include "content/boarding/Boarding.h"
#include "content/cameras/CameraWall.h"
#include "content/character/PlayerCharacter.h"
#include "content/demo/AnimationDemo.h"
#include "content/demo/CharacterDemo.h"
#include "content/demo/PhysicsDemo.h"
#include "content/demo/RenderDemo.h"
#include "content/demo/UiDemo.h"
#include "content/hub/HubScene.h"
#include "content/hud/OnFootHud.h"
#include "content/motorbike/MotoTrack.h"
#include "content/motorbike/Motorbike.h"

namespace content {

void registerScenes(engine::SceneRegistry& registry) {
  // The world first, then what stands in it: the five motorbikes in their bays, the player at the
  // spawn point, the on-foot HUD, and boarding between foot and saddle.
  registry.add("Hub", [](engine::Scene& s) {
    buildHub(s);
    placeMotorbikes(s);
    addPlayerCharacter(s);
    addOnFootHud(s);
    // The debug camera is the on-foot view until the character camera rig takes its place.
    addBoarding(s, {s.find(kHudCanvasName), s.find("DebugCamera"), {}});
  });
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
