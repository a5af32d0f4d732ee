// The first-person look: sensitivity, the yaw and pitch limits, the locks, the pause and the
// automatic turn.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Cursor.h"
#include "levels/SurvivalLevelsManager.h"
#include "player/FirstPersonFixture.h"

using engine::TouchInput;
using engine::Vec3;
using first_person_test::FirstPersonRig;

namespace {

// Turns the view with look input and compares two layers of state: the wanted angles, which change
// as soon as input is read, and the view's real rotation, which follows over many frames. Look
// gives one short pulse, and Settled waits for the view to catch up before it measures. Checks on
// the wanted angles can therefore come straight after a pulse, while checks on the view need
// Settled first.
class FirstPersonLook : public FirstPersonRig {
 protected:
  void SetUp() override { Build(); }

  /// The view's yaw and pitch (degrees, pitch up positive) once it has settled.
  Vec3 Settled() {
    Frames(90);
    const Vec3 forward = look_->transform().forward();
    // Yaw is 0 along +z and grows toward +x, so a forward of (0.7, 0, 0.7) reads as 45 degrees.
    // The pitch below relies on forward having length 1.
    const float yaw = std::atan2(forward.x, forward.z) * engine::Rad2Deg;
    const float pitch = std::asin(forward.y) * engine::Rad2Deg;
    return {yaw, pitch, 0};
  }
  /// Turns by `delta` look units over one frame.
  void Look(float x, float y) {
    // The pulse must not last into the second frame, or the same delta would be added twice.
    TouchInput::SetAxisFor("Mouse X", x, 0);
    TouchInput::SetAxisFor("Mouse Y", y, 0);
    Frames(2);
  }
};

TEST_F(FirstPersonLook, TheSensitivityScalesTheTurnAndTheViewFollows) {
  look_->sensitivityAmt = 2;
  Look(5, 2.5f);
  EXPECT_FLOAT_EQ(look_->desiredHorizontalRotation, 10);
  EXPECT_FLOAT_EQ(look_->rotationY, 5);
  const Vec3 view = Settled();
  EXPECT_NEAR(view.x, 10, 0.05f);
  EXPECT_NEAR(view.y, 5, 0.05f);
  // Inverted, the same 2.5 units times 2 now take 5 degrees away, which brings the pitch from 5
  // back to 0.
  look_->invertVerticalLook = true;
  Look(0, 2.5f);
  EXPECT_FLOAT_EQ(look_->rotationY, 0);
}

TEST_F(FirstPersonLook, YawStopsAtItsLimitAndTurnsBackAtOnceWhilePitchStopsAt85) {
  Look(12.5f, 25);  // 50 degrees of yaw, 100 of pitch asked for
  Vec3 view = Settled();
  EXPECT_NEAR(view.x, 36, 0.05f);
  EXPECT_NEAR(view.y, 85, 0.05f);
  EXPECT_FLOAT_EQ(look_->rotationY, 85);
  // From the limit this gives 36 - 10 = 26. Had the full 50 degrees been stored, 50 - 10 = 40
  // would still be held at 36.
  Look(-2.5f, 0);  // back by 10 degrees
  view = Settled();
  EXPECT_NEAR(view.x, 26, 0.05f) << "the yaw past the limit was not kept to be unwound first";
  Look(-25, -50);
  view = Settled();
  EXPECT_NEAR(view.x, -36, 0.05f);
  EXPECT_NEAR(view.y, -85, 0.05f);
}

TEST_F(FirstPersonLook, TheLocksTurnTheViewAndHoldItAgainstLookInput) {
  struct Case {
    const char* method;
    float yaw;
    float pitch;
  };
  for (const Case c : {Case{"SetCameraTutorialTarget", -10, 5}, Case{"Level3CameraLock", -10.7f, -12}}) {
    SCOPED_TRACE(c.method);
    // The lock of the previous case would swallow the next turn, which is there to move the view
    // before the lock takes hold.
    look_->tempraryLock = false;
    Look(4, 0);
    ASSERT_TRUE(look_->Invoke(c.method));
    EXPECT_TRUE(look_->tempraryLock);
    // Without the lock this would move both angles, so the exact target angles afterwards show
    // that the input was ignored.
    Look(5, 5);
    const Vec3 view = Settled();
    EXPECT_NEAR(view.x, c.yaw, 0.05f);
    EXPECT_NEAR(view.y, c.pitch, 0.05f);
  }
  look_->minimumX = -5;
  look_->maximumX = 90;
  look_->SetHorizonalAxis();
  EXPECT_FLOAT_EQ(look_->minimumX, -36);
  EXPECT_FLOAT_EQ(look_->maximumX, 36);
}

TEST_F(FirstPersonLook, WhilePausedTheCursorIsShownAndTheViewStays) {
  Frames(1);
  EXPECT_FALSE(engine::Cursor::visible());
  const engine::Quat before = look_->transform().rotation();
  host().clock().timeScale = 0;
  // The axis stays set for all five frames, so even one paused frame that read it would move the
  // wanted yaw off 0.
  TouchInput::SetAxis("Mouse X", 3);
  Frames(5);
  EXPECT_TRUE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
  EXPECT_FLOAT_EQ(look_->desiredHorizontalRotation, 0);
  EXPECT_EQ(look_->transform().rotation(), before);
}

TEST_F(FirstPersonLook, ClampAngleFoldsWholeTurnsBeforeClamping) {
  struct Case {
    float angle, min, max, expected;
  };
  // -725 needs two whole turns added to become -5. -90 is less than a turn, so it is not folded
  // and stops at -85.
  for (const Case c : {Case{370, -85, 85, 10}, Case{-400, -85, 85, -40}, Case{-725, -85, 85, -5},
                       Case{100, -85, 85, 85}, Case{-90, -85, 85, -85}, Case{20, -85, 85, 20}}) {
    SCOPED_TRACE(c.angle);
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected);
  }
}

TEST_F(FirstPersonLook, TheTurnTowardASurvivalPointWalksSprintsAndLooksAtTheNextPoint) {
  auto* survival = Make("Survival")->AddComponent<SurvivalLevelsManager>();
  engine::Node* next = Make("NextPoint");
  next->transform.SetPosition({10, first_person_test::kEyeHeight, 10});
  // The survival manager gets the same point, so the frames that follow keep aiming where the
  // first call did.
  survival->nextPoint = next;
  look_->SetDirectionToTarget(next);
  EXPECT_TRUE(MConstants::AutoMove);
  EXPECT_TRUE(MConstants::AutoRotate);
  EXPECT_TRUE(input_->sprintHold);
  EXPECT_NEAR(look_->rotationX, 45, 1e-3f);
  Frames(2);
  const Vec3 forward = look_->transform().forward();
  // Equal x and z would also fit a view turned the opposite way, which the sign check below rules
  // out.
  EXPECT_NEAR(forward.x, forward.z, 1e-3f);
  EXPECT_GT(forward.x, 0);
}

}  // namespace
