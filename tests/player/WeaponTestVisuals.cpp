// The zoomed weapon model's muzzle flash and tracer, and the grip points a weapon model hands to the
// player's aim IK.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/rendering/ParticleSystem.h"
#include "player/AnimationIK.h"
#include "player/ZRFPSWeapon.h"
#include "player/ZRWeaponIK.h"
#include "support/EngineFixture.h"

using engine::Node;
using engine::Quat;
using engine::Vec3;

namespace {

// Counts the times its node is switched on.
class EnableCounter : public engine::Component {
  ENGINE_COMPONENT(EnableCounter)
 public:
  // Stays null until the test sets it, and an enable that comes before then is skipped. The
  // counter belongs to the test and has to outlive the node's last enable.
  int* count = nullptr;
  void OnEnable() override {
    if (count) ++*count;
  }
};

// Builds a model whose flash is off and whose tracer neither loops nor plays on its own, so a
// playing tracer can only come from a shot.
class ZoomedModel : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Node* model = Make("ZoomedRifle");
    fps_ = model->AddComponent<ZRFPSWeapon>();
    flash_ = Make("MuzzleFlash", model);
    flash_->SetActive(false);
    fps_->muzzleParticles = flash_;
    Node* tracer = Make("Tracer", model);
    // Turned 30 degrees off the barrel, so that a shot which has to straighten the tracer makes a
    // visible change.
    tracer->transform.SetLocalRotation(Quat::Euler(0, 30, 0));
    tracer_ = tracer->AddComponent<engine::ParticleSystem>();
    tracer_->playOnAwake = false;
    tracer_->loop = false;
    fps_->TraceParticles = tracer_;
    Frames(1);
  }
  static engine::RayHit At(Vec3 point) {
    engine::RayHit hit;
    hit.point = point;
    return hit;
  }

  ZRFPSWeapon* fps_ = nullptr;
  Node* flash_ = nullptr;
  engine::ParticleSystem* tracer_ = nullptr;
};

}  // namespace

// The cases place the switch from barrel line to aimed line somewhere between 5 and 20 m without
// fixing the exact distance. An empty record counts as a miss.
TEST_F(ZoomedModel, TheTracerPointsAtFarHitsAndRunsAlongTheBarrelForNearOnesAndMisses) {
  struct Case {
    const char* what;
    engine::RayHit hit;
    bool pointsAtHit;
  };
  for (const Case& c : {Case{"20 m", At({0, 0, 20}), true}, Case{"5 m", At({0, 0, 5}), false},
                        Case{"empty record", engine::RayHit{}, false}, Case{"20 m aside", At({20, 0, 0}), true}}) {
    SCOPED_TRACE(c.what);
    // Without this reset the identity rotation left by the 5 m case would let the empty record
    // pass unexamined.
    tracer_->transform().SetLocalRotation(Quat::Euler(0, 30, 0));
    fps_->OnFire(c.hit);
    const engine::Transform& t = tracer_->transform();
    if (c.pointsAtHit) {
      // The tracer sits at the origin, so the direction to the hit is the point normalised: (20,
      // 0, 0) must give a forward of (1, 0, 0).
      EXPECT_LT(Vec3::Distance(t.forward(), c.hit.point.Normalized()), 1e-4f);
    } else {
      EXPECT_EQ(t.localRotation(), Quat::Identity());
    }
    EXPECT_TRUE(tracer_->isPlaying());
    // Stopped so that the next case's playing check depends on its own shot.
    tracer_->Stop();
  }
}

// A frame is about 16.7 ms. Four frames after the first shot, 67 ms have passed: more than 50, so
// the flash is out, but less than 80, so the second shot may not relight it.
TEST_F(ZoomedModel, AnAnimatedFlashShowsOncePerEightyMillisecondsAndGoesOutAfterFifty) {
  fps_->isAnimateMuzzle = true;
  Frames(10);  // past the first 80 ms of the game
  fps_->OnFire({});
  EXPECT_TRUE(flash_->activeSelf());
  Frames(4);  // 67 ms
  EXPECT_FALSE(flash_->activeSelf());
  fps_->OnFire({});
  EXPECT_FALSE(flash_->activeSelf()) << "within 80 ms of the last flash the burst shares it";
  Frames(2);  // 100 ms: the machine gun's cadence
  fps_->OnFire({});
  EXPECT_TRUE(flash_->activeSelf());
}

// The flash is already on, and an enable is only raised on a change, so every shot has to switch
// it off and on again, even with no frame in between.
TEST_F(ZoomedModel, APlainFlashRestartsOnEveryShot) {
  flash_->SetActive(true);
  int enables = 0;
  flash_->AddComponent<EnableCounter>()->count = &enables;
  enables = 0;
  fps_->OnFire({});
  fps_->OnFire({});
  EXPECT_EQ(enables, 2);
  EXPECT_TRUE(flash_->activeSelf());
}

TEST(WeaponGrip, AModelSwitchedOnHandsItsGripPointsToTheAimIK) {
  engine::Engine host;
  engine::LogCapture log;
  auto* ik = host.CreateNode("Player")->AddComponent<AnimationIK>();
  Node* model = host.CreateNode("Rifle");
  // Kept off while the fields are filled, because the handover happens at the moment the model is
  // switched on.
  model->SetActive(false);
  auto* grip = model->AddComponent<ZRWeaponIK>();
  grip->IKPoints.rightHand = host.CreateNode("RightGrip", model);
  grip->IKPoints.leftHand = host.CreateNode("LeftGrip", model);
  grip->ikActive = true;
  grip->animationIK = ik;
  model->SetActive(true);
  EXPECT_EQ(ik->IKPoints.rightHand.Get(), grip->IKPoints.rightHand.Get());
  EXPECT_EQ(ik->IKPoints.leftHand.Get(), grip->IKPoints.leftHand.Get());
  EXPECT_TRUE(ik->ikActive);

  // This grip has no animationIK. The count of one covers the whole test, so it also shows that
  // the complete grip above logged no error.
  Node* loose = host.CreateNode("Loose");
  loose->SetActive(false);
  loose->AddComponent<ZRWeaponIK>();
  loose->SetActive(true);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1) << "no aim IK to hand the grip to";
}
