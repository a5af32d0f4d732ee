// Motion, facing and interface components of the scenes.
#include <gtest/gtest.h>

#include <cmath>

#include "core/AS_SoundOnHit.h"
#include "core/CustomUIMask.h"
#include "core/CustomUIScaler.h"
#include "core/Floater.h"
#include "core/MConstants.h"
#include "core/ReverseMovement.h"
#include "core/SinWaveMover.h"
#include "core/SineWaveRotator.h"
#include "core/StartHider.h"
#include "core/TextLookAt.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quat;
using engine::Vec3;

// The billboard test sets a static flag in MConstants. Resetting in the destructor puts it back
// even when an assertion ends a test early.
class Motion : public testing_support::EngineTest {
 protected:
  ~Motion() override { MConstants::ResetToInitialValues(); }
};

TEST_F(Motion, ThePendulumSwingsThirtyDegreesEitherSideOnceEveryTwoPiSeconds) {
  auto* rotator = Make("Pendulum")->AddComponent<SineWaveRotator>();
  rotator->_Angle = 30;
  rotator->_Period = 1;
  float lowest = 0, highest = 0;
  // One full swing at 60 frames a second: 2 pi times 60 is 376.99, cut to 376 frames, enough to
  // reach both ends.
  const int frames = static_cast<int>(2 * 3.14159265 * 60);
  for (int i = 0; i < frames; ++i) {
    Frames(1);
    const Vec3 e = rotator->transform().localRotation().EulerAngles();
    // Euler angles are brought from the range of 0 to 360 to a signed one, so 330 reads as -30.
    const float z = e.z > 180 ? e.z - 360 : e.z;
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
    // The expected angle uses the rotator's own _Time, so it does not matter how much time the
    // first frame counted.
    EXPECT_NEAR(z, 30 * std::sin(rotator->_Time), 1e-3f);
  }
  EXPECT_NEAR(lowest, -30, 0.05f);
  EXPECT_NEAR(highest, 30, 0.05f);
}

TEST_F(Motion, TheBobbingMoverWaitsItsRandomDelayAndThenMovesSmoothlyThroughTheWrap) {
  // A fixed seed makes the random delay the same on each run.
  engine::Random::Seed(4);
  engine::Node* n = Make("Bobber");
  n->transform.SetPosition({1, 2, 3});
  auto* mover = n->AddComponent<SinWaveMover>();
  mover->m_period = 1;
  Frames(1);
  ASSERT_TRUE(mover->HasPendingCall("StartMoving"));
  // The limit lies just above the longest delay of 3 seconds.
  ASSERT_TRUE(RunUntil([&] { return mover->isStart; }, 3.1));
  const double startedAt = host().clock().time;
  bool onAStep = false;
  // The start has to match one of four delays in steps of 0.75 seconds. The tolerance of 0.02 is a
  // little more than one frame of 1/60 second.
  for (double d : {0.75, 1.5, 2.25, 3.0}) onAStep |= std::abs(startedAt - d) < 0.02;
  EXPECT_TRUE(onAStep) << startedAt;
  // Two full waves: the height is the sine of the phase in radians, with no jump where it wraps.
  float previous = n->transform.position().y;
  float top = previous;
  // 120 frames are two seconds, or two waves with a period of 1, so the phase wraps within the
  // loop and a jump there would break the limit on y.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const float y = n->transform.position().y;
    EXPECT_LT(std::abs(y - previous), 0.11f) << "frame " << i;  // 2 pi x amplitude / 60 frames at most
    previous = y;
    top = std::max(top, y);
    EXPECT_FLOAT_EQ(n->transform.position().x, 1);
  }
  EXPECT_NEAR(top, 3.0f, 0.01f) << "centre 2, amplitude 1";
}

TEST_F(Motion, TheFloaterTurnsAboutTheWorldUpAndBobsAboutItsStart) {
  engine::Node* n = Make("Pickup");
  n->transform.SetPosition({0, 1, 0});
  auto* floater = n->AddComponent<Floater>();
  Seconds(1);
  EXPECT_NEAR(n->transform.rotation().EulerAngles().y, 15, 0.5f);
  // The height follows the fixed time and not the frame time, so the expected value is computed
  // from the same clock: the start height of 1 plus a sine of amplitude 0.5.
  EXPECT_NEAR(n->transform.position().y,
              1 + 0.5f * std::sin(engine::Time::fixedTime() * 3.14159265f * floater->frequency), 1e-4f);
}

TEST_F(Motion, TheBillboardFacesAwayFromTheCameraExceptDuringTheLastBullet) {
  engine::Node* cam = Make("Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  cam->transform.SetPosition({0, 0, -10});
  engine::Node* label = Make("Label");
  auto* look = label->AddComponent<TextLookAt>();
  engine::Node* target = Make("Target");
  target->transform.SetPosition({10, 0, 0});
  look->target = target;
  Frames(1);
  // The camera is at z -10 and the label at the origin, so the direction from the camera through
  // the label is +z.
  EXPECT_LT(Vec3::Distance(label->transform.forward(), {0, 0, 1}), 1e-4f) << "back to the camera";
  // With the flag set, the target at x 10 takes the camera's place, and facing away from it gives
  // -x.
  MConstants::IslastBullet = true;
  Frames(1);
  EXPECT_LT(Vec3::Distance(label->transform.forward(), {-1, 0, 0}), 1e-4f) << "away from its target only";
}

TEST_F(Motion, TheHitSoundPlaysOneClipIn3DWithAPitchThatFollowsSlowMotionDownToAHalf) {
  engine::Node* n = Make("Effect");
  // The node stays off while it is put together, so that switching it on finds the source, the
  // clips and the time scale already set.
  n->SetActive(false);
  auto* source = n->AddComponent<engine::AudioSource>();
  source->playOnEnable = false;
  auto* sound = n->AddComponent<AS_SoundOnHit>();
  sound->audiosource = source;
  sound->Sounds = {engine::AudioClip::Make("HitA", 1), engine::AudioClip::Make("HitB", 1)};
  engine::Time::SetTimeScale(0.2f);
  n->SetActive(true);
  // The time scale of 0.2 is below the floor, so the pitch is 0.5; at 0.8 further down it equals
  // the time scale.
  EXPECT_FLOAT_EQ(source->pitch(), 0.5f);
  EXPECT_FLOAT_EQ(source->spatialBlend, 1);
  // Two clips are given, but one activation starts one play.
  EXPECT_EQ(source->playCount(), 1);
  engine::Time::SetTimeScale(0.8f);
  Frames(1);
  EXPECT_FLOAT_EQ(source->pitch(), 0.8f);
}

TEST_F(Motion, TheStartHiderAndTheReverserAnswerTheirTagsOnly) {
  engine::Node* hider = Make("Hider");
  hider->AddComponent<engine::BoxCollider>()->SetTrigger(true);
  hider->AddComponent<StartHider>();
  engine::Node* other = Make("Stranger");
  other->transform.SetPosition({5, 0, 0});
  other->AddComponent<engine::BoxCollider>();
  // A kinematic body is not pushed by forces, so the stranger is where the test puts it.
  other->AddComponent<engine::RigidBody>()->SetKinematic(true);
  Frames(2);
  other->transform.SetPosition({0, 0, 0});
  Frames(2);
  EXPECT_TRUE(hider->activeSelf()) << "not the player's collider";
  other->tag = "PlayerCollider";
  // The stranger already overlaps the trigger when its tag changes, so it is moved out and back in
  // to make a new entry under the new tag.
  other->transform.SetPosition({5, 0, 0});
  Frames(2);
  other->transform.SetPosition({0, 0, 0});
  Frames(2);
  EXPECT_FALSE(hider->activeSelf());

  auto* rotator = Make("Fan")->AddComponent<engine::AutoMoveAndRotate>();
  rotator->rotateDegreesPerSecond = {0, 90, -10};
  auto* reverse = Make("Switch")->AddComponent<ReverseMovement>();
  reverse->autoMoveAndRotate = rotator;
  // The sign of each axis is flipped, so 90 becomes -90 and -10 becomes 10, while the speed stays
  // the same.
  reverse->ReveseRoatation();
  EXPECT_EQ(rotator->rotateDegreesPerSecond, (Vec3{0, -90, 10}));
}

TEST_F(Motion, TheScalerFitsTheReferenceHeightAndTheMaskDrawsOutsideTheStencilWithAFreshMaterial) {
  engine::Screen::SetResolution(720, 1280);
  auto* scaler = Make("Panel")->AddComponent<CustomUIScaler>();
  Frames(1);
  EXPECT_NEAR(scaler->transform().localScale().x, 0.6667f, 1e-4f);
  // Depth is left at 1, so the panel is not scaled along z.
  EXPECT_FLOAT_EQ(scaler->transform().localScale().z, 1);

  auto* mask = Make("Mask")->AddComponent<CustomUIMask>();
  auto base = engine::Material::Make("UI");
  // The base starts with a value other than the 6 expected of the copy, so a write to the shared
  // material would be seen in the last check.
  base->SetInt("_StencilComp", 3);
  mask->baseMaterial = base;
  auto first = mask->materialForRendering();
  auto second = mask->materialForRendering();
  EXPECT_EQ(first->GetInt("_StencilComp"), 6);
  // Since each call returns a new material, a value set on one returned copy does not reach the
  // next.
  EXPECT_NE(first.get(), second.get()) << "a new copy each time";
  EXPECT_EQ(base->GetInt("_StencilComp"), 3) << "the image's own material is untouched";
}

}  // namespace
