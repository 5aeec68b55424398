// A grounded wheel's dust and surface sound by the tag under it, and the skid-mark store.

#include <gtest/gtest.h>

#include "content/hub/HubScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/motorbike/Skidmarks.h"
#include "game/motorbike/WheelSkidmarks.h"
#include "tests/motorbike/BikeFixture.h"

using namespace engine;

namespace {

// The skid-mark tests count this text in the log, so it has to stay equal to the logged wording.
// With a different text, the checks that expect zero lines would pass without proving anything.
constexpr const char* kNoMarks = "No skidmarks object found. Skidmarks will not be drawn";

struct Surface : bike_test::BikeFixture {
  SceneObject* dirt = nullptr;
  SceneObject* street = nullptr;

  // A still bike whose controller is off, so a test sets what the physics step would.
  void buildStill() {
    // One frame runs with the controller on, then its routines and the component are switched off.
    // Tests can then write speed, brake and accel by hand and see them used as written.
    build();
    frames(1);
    bike->stopAllRoutines();
    bike->setEnabled(false);
    auto ground = [&](const char* name, const char* tag) {
      SceneObject& o = rt.scene().createObject(name);
      o.setTag(tag);
      // The patches lie 50 units below the origin because no wheel has to touch them. step()
      // passes their collider in a hand-made hit, and it is their tag that matters.
      o.transform().setPosition(Vec3(0, -50, 0));
      o.addComponent<BoxCollider>();
      return &o;
    };
    dirt = ground("DirtPatch", "Dirt");
    street = ground("StreetPatch", "street");
  }
  // Stands in for one physics contact: the hit carries just the collider and the sideways slip,
  // and surfaceEffects is called directly. Needs buildStill() first, since the patches are null
  // until then.
  void step(int wheel, SceneObject& ground, float sideways = 0) {
    WheelHit hit;
    hit.collider = ground.getComponent<Collider>();
    hit.sidewaysSlip = sideways;
    bike->surfaceEffects(wheel, bike->wheels[static_cast<size_t>(wheel)], hit);
  }
  // Dereferences the wheel's entry, so it may be used only after a contact has made the dust
  // object. Tests that expect no dust look at bike->Particle itself.
  SceneObject& dust(int wheel) { return *bike->Particle[static_cast<size_t>(wheel)]; }
  ParticleSystem& ps(int wheel) { return *dust(wheel).getComponent<ParticleSystem>(); }
  AudioSource& src(int wheel) { return *dust(wheel).getComponent<AudioSource>(); }
  // Throws when no entry has the tag, so a test fails there and does not compare against some
  // other surface's sounds.
  const game::BikeControl::HitGround& surface(const char* tag) {
    for (auto& e : bike->bikeSetting.hitGround)
      if (e.tag == tag) return e;
    throw std::runtime_error("no surface");
  }
  int dustObjects() {
    int n = 0;
    for (Transform* c : moto->transform().children()) n += c->object().name() == "WheelParticle";
    return n;
  }
};

}  // namespace

TEST_F(Surface, TheFirstContactMakesOneDustObjectPerWheel) {
  buildStill();
  bike->speed = 10;
  step(1, *street);
  ASSERT_TRUE(bike->Particle[1]);
  EXPECT_EQ(dust(1).name(), "WheelParticle");
  EXPECT_EQ(dust(1).transform().parent(), &moto->transform());
  EXPECT_TRUE(dust(1).activeInHierarchy());
  SceneObject* first = &dust(1);
  step(1, *street);
  step(1, *dirt);
  // Comparing addresses shows that the second contact and the change from street to dirt both
  // reuse the object made by the first contact.
  EXPECT_EQ(&dust(1), first);
  EXPECT_EQ(dustObjects(), 1);
  step(0, *street);
  EXPECT_EQ(dustObjects(), 2);
}

TEST_F(Surface, DustyGroundThrowsDustAtHalfVolume) {
  buildStill();
  // Speed 30 gives volume 0.5, in line with the sideways test below, where 10 gives 10/60.
  bike->speed = 30;
  step(1, *dirt);
  EXPECT_TRUE(ps(1).emitting);
  EXPECT_FLOAT_EQ(src(1).volume, 0.5f);
  EXPECT_TRUE(src(1).isPlaying());
  EXPECT_EQ(src(1).clip, surface("Dirt").groundSound);
  EXPECT_EQ(ps(1).startColor, surface("Dirt").brakeColor);
  // Hard ground does not dust while rolling: the effects fade.
  step(1, *street);
  EXPECT_FALSE(ps(1).emitting);
  EXPECT_LT(src(1).volume, 0.5f);
}

TEST_F(Surface, BrakingSkidsTheRearWheelAndTheFrontOnlyWithReverseThrottle) {
  buildStill();
  bike->speed = 30;
  bike->brake = true;
  step(1, *street);
  step(0, *street);
  EXPECT_EQ(src(1).clip, surface("street").brakeSound);
  EXPECT_FLOAT_EQ(src(1).volume, 0.5f);
  EXPECT_TRUE(ps(1).emitting);
  EXPECT_TRUE(src(1).isPlaying());
  // Wheel 0 is the front one. The brake alone leaves it quiet, though the same step made wheel 1
  // skid.
  EXPECT_FALSE(ps(0).emitting);
  EXPECT_FALSE(src(0).isPlaying());
  bike->accel = -1;
  step(0, *street);
  EXPECT_TRUE(ps(0).emitting);
  EXPECT_FLOAT_EQ(src(0).volume, 0.5f);
}

TEST_F(Surface, ASidewaysSlideSwitchesTheClipButFadesTheEffects) {
  buildStill();
  bike->speed = 10;
  step(1, *street);  // rolling clip
  src(1).stop();
  // A known starting volume: whatever the rolling step left behind, the next step has to bring it
  // below 0.4 to count as a fade.
  src(1).volume = 0.4f;
  step(1, *street, 0.55f);
  EXPECT_EQ(src(1).clip, surface("street").brakeSound);
  EXPECT_FALSE(ps(1).emitting);
  EXPECT_LT(src(1).volume, 0.4f);
  // Past 0.6 the slide skids.
  step(1, *street, -0.7f);
  EXPECT_TRUE(ps(1).emitting);
  EXPECT_NEAR(src(1).volume, 10.0f / 60, 1e-5f);
}

TEST_F(Surface, RevvingAgainstTheBrakeAtAStandstillDustsTheRearWheel) {
  buildStill();
  bike->speed = 0.9f;
  bike->brake = true;
  bike->motorRPM = 800;
  step(0, *street);  // before the rear wheel touched: nothing to switch on
  EXPECT_FALSE(bike->Particle[1]);
  step(1, *street);
  // The front wheel's step acts on the rear wheel's dust. The marker value 0.3 shows that this
  // step leaves the rear volume alone.
  src(1).volume = 0.3f;
  step(0, *street);
  EXPECT_TRUE(ps(1).emitting);
  EXPECT_FLOAT_EQ(src(1).volume, 0.3f);
}

TEST_F(Surface, WithoutATemplateThereIsNoDustNorSound) {
  buildStill();
  // Dust objects are made at the first contact, so clearing the template after the build but
  // before the step is early enough. Speed 30 on dirt would otherwise throw dust.
  bike->bikeParticles.brakeParticlePrefab = nullptr;
  bike->speed = 30;
  step(1, *dirt);
  EXPECT_FALSE(bike->Particle[1]);
}

TEST_F(Surface, RidingOnDirtDustsInTheRunningGame) {
  buildRidden();
  // Retagging the tiles in place keeps the geometry the bike rides on and changes just the surface
  // it finds there.
  for (auto* tile : rt.scene().findAllWithTag("street")) tile->setTag("Dirt");
  axis("Vertical", 1);
  seconds(3);
  ASSERT_TRUE(bike->Particle[1]);
  EXPECT_TRUE(ps(1).emitting);
  EXPECT_TRUE(src(1).isPlaying());
}

TEST(Skidmarks, WithoutAStoreEachWheelMarkerSaysSoOnce) {
  Runtime rt{RuntimeOptions::quiet()};
  rt.loadSceneNow("bike", [&](Scene& s) {
    bike_test::addStreet(s);
    s.instantiate(content::makeMotorbike("Moto1", Color::red()), Vec3(0, 1, 0));
  });
  for (int i = 0; i < 30; ++i) rt.frame(0.02);
  // The bike has two wheel markers and 30 frames run, so 2 lines mean one per marker. A message on
  // each frame would give 60.
  EXPECT_EQ(rt.log().count(kNoMarks), 2u);
  for (auto* m : rt.scene().findObjectsOfType<game::WheelSkidmarks>(true)) {
    EXPECT_FALSE(m->skidmarks);
    EXPECT_EQ(m->skidCaller.get(), &m->object());
    EXPECT_TRUE(m->wheel_col);
  }
}

TEST(Skidmarks, TheStoreMakesItsRingAtTheOriginAndTheWheelsFindIt) {
  Runtime rt{RuntimeOptions::quiet()};
  game::Skidmarks* marks = nullptr;
  rt.loadSceneNow("bike", [&](Scene& s) {
    SceneObject& o = s.createObject("Skidmarks");
    // Placed away from the origin on purpose, or the position check at the end could not tell that
    // the store moved itself to zero.
    o.transform().setPosition(Vec3(3, 1, 2));
    o.addComponent<MeshRenderer>();
    marks = &o.addComponent<game::Skidmarks>();
    bike_test::addStreet(s);
    s.instantiate(content::makeMotorbike("Moto1", Color::red()), Vec3(0, 1, 0));
  });
  for (int i = 0; i < 30; ++i) rt.frame(0.02);
  EXPECT_EQ(rt.log().count(kNoMarks), 0u);
  // The ring has its full 1024 entries from the start while numMarks is still 0, so its size says
  // nothing about how many marks were laid. Entry 7 is just a sample.
  ASSERT_EQ(marks->skidmarks.size(), 1024u);
  EXPECT_EQ(marks->skidmarks[7].lastIndex, 0);
  EXPECT_EQ(marks->numMarks, 0);
  EXPECT_TRUE(marks->getComponent<MeshRenderer>()->mesh);
  EXPECT_TRUE(approxEqual(marks->transform().position(), Vec3(0)));
  for (auto* m : rt.scene().findObjectsOfType<game::WheelSkidmarks>(true)) EXPECT_EQ(m->skidmarks.get(), marks);
}

TEST(Skidmarks, TheHubHasOneStoreThatEveryWheelFinds) {
  Runtime rt{RuntimeOptions::quiet()};
  rt.loadSceneNow("Hub", [](Scene& s) {
    content::buildHub(s);
    content::placeMotorbikes(s);
  });
  for (int i = 0; i < 10; ++i) rt.frame(0.02);
  auto stores = rt.scene().findObjectsOfType<game::Skidmarks>();
  ASSERT_EQ(stores.size(), 1u);
  EXPECT_EQ(rt.log().count(kNoMarks), 0u);
  auto wheels = rt.scene().findObjectsOfType<game::WheelSkidmarks>(true);
  // At two markers per bike, 10 markers stand for five bikes.
  EXPECT_EQ(wheels.size(), 10u);
  for (auto* m : wheels) {
    if (!m->started()) continue;  // a wheel in the air since the start
    EXPECT_EQ(m->skidmarks.get(), stores[0]);
  }
}
