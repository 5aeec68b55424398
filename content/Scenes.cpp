#include "content/Scenes.h"

#include "content/boarding/Boarding.h"
#include "content/cameras/CameraWall.h"
#include "content/cameras/CharacterCameraRig.h"
#include "content/cameras/CharacterCameraWall.h"
#include "content/character/PlayerCharacter.h"
#include "content/demo/AnimationDemo.h"
#include "content/demo/CharacterDemo.h"
#include "content/demo/PhysicsDemo.h"
#include "content/demo/RenderDemo.h"
#include "content/demo/UiDemo.h"
#include "content/frontend/GarageScene.h"
#include "content/frontend/HubFrontEnd.h"
#include "content/hub/HubScene.h"
#include "content/hub/LevelFlow.h"
#include "content/hud/OnFootHud.h"
#include "content/hud/RidingHud.h"
#include "content/motorbike/CrashWall.h"
#include "content/motorbike/MotoTrack.h"
#include "content/motorbike/Motorbike.h"
#include "content/onfoot/OnFootScene.h"
#include "content/vehicles/KitVehicles.h"
#include "content/vehicles/VehicleYard.h"
#include "content/world/FallCatcher.h"
#include "game/motorbike/BikeCamera.h"

namespace content {

void registerScenes(engine::SceneRegistry& scenes) {
  // Every scene gets the floor that puts a fallen bike or character back.
  struct WithFloor {
    engine::SceneRegistry& registry;
    void add(std::string name, engine::SceneRegistry::Builder build) {
      registry.add(std::move(name), [build = std::move(build)](engine::Scene& s) {
        build(s);
        addFallCatcher(s);
      });
    }
  } registry{scenes};

  // The world first, then what stands in it: the five motorbikes in their bays, the on-foot HUD
  // with the input system, the player at the spawn point, the kit vehicles in the car park and the
  // character camera. The input system updates before its readers whatever the order they were
  // made in.
  registry.add("Hub", [](engine::Scene& s) {
    buildHub(s);
    placeMotorbikes(s);
    addOnFootHud(s);
    addPlayerCharacter(s);
    placeKitVehicles(s);
    addCharacterCamera(s);
    addLevelFlow(s);
    addBoarding(s, {s.find(kHudCanvasName), s.find(kCharacterCameraName), [&s](game::BikeCameraFallow& follow) {
                      RidingHud hud = addRidingHud(s, follow);
                      return BoardingScene::RidingHud{&hud.canvas, &hud.hud};
                    }});
    addHubFrontEnd(s);
  });
  registry.add(kGarageSceneName, buildGarageScene);
  // The second world, through the Hub's portal: the player on foot and the way back.
  registry.add("Yard", [](engine::Scene& s) {
    buildYard(s);
    addOnFootHud(s);
    addPlayerCharacter(s);
    addCharacterCamera(s);
    addLevelFlow(s);
    addHubFrontEnd(s);
  });
  registry.add("Empty", [](engine::Scene&) {});
  registry.add("RenderDemo", buildRenderDemo);
  registry.add("UiDemo", buildUiDemo);
  registry.add("AnimationDemo", buildAnimationDemo);
  registry.add("PhysicsDemo", buildPhysicsDemo);
  registry.add("MotoTrack", buildMotoTrack);
  registry.add("CharacterDemo", buildCharacterDemo);
  registry.add("CameraWall", buildCameraWall);
  registry.add("CharacterCameraWall", buildCharacterCameraWall);
  registry.add(kOnFootSceneName, buildOnFootScene);
  registry.add("CrashWall", buildCrashWall);
  registry.add("NightTrack", buildNightTrack);
  registry.add("DirtStraight", buildDirtStraight);
  registry.add(kVehicleYardName, buildVehicleYard);
}

}  // namespace content
