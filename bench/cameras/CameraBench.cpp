// The follow camera's own work per frame: the update and the chase step's late update with its
// occlusion line cast, on the CameraWall track with Moto1 ridden. The character camera's look
// update and late placement with its obstacle line cast, beside the slanting wall.
#include <benchmark/benchmark.h>

#include "content/cameras/CameraWall.h"
#include "content/cameras/CharacterCameraWall.h"
#include "content/cameras/FollowCameraRig.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/cameras/BikeCameraFallow.h"
#include "game/cameras/CamPivotController.h"
#include "game/motorbike/BikeControl.h"

using namespace engine;

namespace {

void BM_FollowCameraFrame(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  rt.loadSceneNow("CameraWall", content::buildCameraWall);
  rt.frame(1.0 / 60);
  SceneObject& moto = *rt.scene().find("Moto1");
  auto* bike = moto.getComponent<game::BikeControl>();
  bike->stopAllRoutines();
  bike->activeControl = true;
  game::BikeCameraFallow& cam = content::makeFollowCameraRig(rt.scene());
  cam.SetTarget(moto);
  cam.useOcclusion = state.range(0) != 0;
  rt.input().setScriptAxis("Vertical", 1);
  for (int i = 0; i < 120; ++i) rt.frame(1.0 / 60);  // under way toward the wall
  for (auto _ : state) {
    cam.Update();
    cam.LateUpdate();
  }
}
BENCHMARK(BM_FollowCameraFrame)->Arg(0)->Arg(1)->ArgName("occlusion")->Unit(benchmark::kMicrosecond);

// obstacle 0: nothing blocks (an empty mask, no cast); 1: the wall pulls the camera in.
void BM_CharacterCameraFrame(benchmark::State& state) {
  Runtime rt(RuntimeOptions::quiet());
  rt.loadSceneNow("CharacterCameraWall", content::buildCharacterCameraWall);
  auto* cam = rt.scene().findObjectOfType<game::CamPivotController>();
  if (state.range(0) == 0) cam->CameraCollisionLayer = 0;
  for (int i = 0; i < 60; ++i) rt.frame(1.0 / 60);
  for (auto _ : state) {
    cam->Update();
    cam->LateUpdate();
  }
}
BENCHMARK(BM_CharacterCameraFrame)->Arg(0)->Arg(1)->ArgName("obstacle")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
