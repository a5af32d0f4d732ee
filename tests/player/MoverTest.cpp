/*
 * Drives the third-person player's movement on a small physics scene: inputs are set, frames are
 * run, and the resulting speed, pose and animator parameters are checked. The mover reads the
 * inputs, moves the capsule and reports to the animator, and it switches the hand IK off for the
 * length of a vault. The fixture lets the player settle before a test begins, because grounding
 * and fall speed are known only once some frames have run. Frames last 1/60 s, and the expected
 * ramps, timeouts and gravity steps are worked out from that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Clock.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/LayerMask.h"
#include "player/AnimationIK.h"
#include "player/ThirdPersonInputs.h"
#include "player/ThirdPersonMover.h"
#include "player/ZRCover.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Differs from layer 0, which the ground and vault masks use, so the player's own capsule is not
// taken for ground or for an obstacle.
constexpr int kPlayerLayer = 11;

// A single idle state is enough, since the tests read parameters and never a pose. Grounded starts
// as true, so a player set down on the ground does not begin in a fall.
std::shared_ptr<AnimatorController> PlayerParameters() {
  auto c = std::make_shared<AnimatorController>();
  c->Float("Speed").Bool("Grounded", true).Bool("Jump").Bool("FreeFall").Float("MotionSpeed");
  c->Bool("Crouch").Int("CoverId").Trigger("Reload").Bool("Fire").Int("WeaponId").Trigger("AutoVault");
  c->Trigger("Hit");
  c->AddLayer("Base").AddState("Idle");
  return c;
}

// Flat ground with its top at y = 0 and the player standing at the origin, facing +z: capsule mover,
// inputs, mover, animator and aim IK, as the rig template has them.
class Mover : public testing_support::EngineTest {
 protected:
  void SetUp() override { Build(); }

  // A fresh host with a fresh rig (for tables of cases that each need a player at rest).
  void Fresh() {
    // The old engine is destroyed before the new one is made, so the two never exist side by side.
    // The fixture's pointers dangle until Build has replaced them.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    Build();
  }

  // The ground is 60 m wide, so no walk in these tests reaches its edge. Tests add their obstacles
  // afterwards, once the player is at rest.
  void Build() {
    Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    player_ = Make("Player");
    player_->layer = kPlayerLayer;
    capsule_ = player_->AddComponent<CapsuleMover>();
    capsule_->SetHeight(ThirdPersonMover::kStandHeight);
    capsule_->SetCenter({0, ThirdPersonMover::kStandCenterY, 0});
    capsule_->SetRadius(0.28f);
    inputs_ = player_->AddComponent<ThirdPersonInputs>();
    animator_ = player_->AddComponent<Animator>();
    animator_->runtimeAnimatorController = PlayerParameters();
    ik_ = player_->AddComponent<AnimationIK>();
    mover_ = player_->AddComponent<ThirdPersonMover>();
    mover_->GroundLayers = LayerMask::Bit(0);
    mover_->AutoVaultLayerMask = LayerMask::Bit(0);
    mover_->_animationIK = ik_;
    Frames(30);  // settles onto the ground
  }

  // The box extends half its size to each side of `centre`. For the ground that gives a top of
  // -0.5 + 1/2 = 0.
  Node* Box(const char* name, Vec3 centre, Vec3 size) {
    Node* n = Make(name);
    n->transform.SetLocalPosition(centre);
    n->AddComponent<BoxCollider>()->SetSize(size);
    return n;
  }
  Vec3 Where() const { return player_->transform.position(); }
  float Yaw() const { return player_->transform.eulerAngles().y; }

  Node* player_ = nullptr;
  CapsuleMover* capsule_ = nullptr;
  ThirdPersonInputs* inputs_ = nullptr;
  Animator* animator_ = nullptr;
  AnimationIK* ik_ = nullptr;
  ThirdPersonMover* mover_ = nullptr;
};

// Scales by 1000 and measures the distance to the nearest whole number. 0.889 gives about 889 and
// passes, while 0.8895 gives 889.5, which is 0.5 away and fails. The 0.01 allows for float error.
bool InThousandths(float v) { return std::fabs(v * 1000.0f - std::round(v * 1000.0f)) < 1e-2f; }

}  // namespace

TEST_F(Mover, StandsGroundedWithNoInput) {
  EXPECT_TRUE(mover_->Grounded);
  EXPECT_TRUE(animator_->GetBool("Grounded"));
  EXPECT_NEAR(Where().y, 0, 0.1);
  EXPECT_FLOAT_EQ(mover_->speed(), 0);
  // Works out to -2.25: the constant -2 that presses the player down, plus one frame at -15 m/s².
  EXPECT_FLOAT_EQ(mover_->verticalVelocity(), -2 + (-15.0f / 60.0f)) << "held on the ground, plus a frame's gravity";
}

TEST_F(Mover, RampsTheSpeedInThousandthsAndSettlesOnTheTarget) {
  struct Case {
    const char* name;
    Vec2 move;
    bool sprint;
    bool analog;
    float firstFrame;  // lerp(0, target, 10 / 60) rounded to 3 decimals
    float settled;
  };
  // The input (3, 4) has length 5 but still settles on 5.335, so without analog input the length
  // does not scale the speed. First frames: 5.335 / 6 = 0.8892 becomes 0.889, 2 / 6 becomes 0.333,
  // and with the half stick 2.6675 / 6 = 0.4446 becomes 0.445.
  const Case cases[] = {
      {"walker's run", {3, 4}, true, false, 0.889f, 5.335f},
      {"walk", {0, 1}, false, false, 0.333f, 2.0f},
      // Analog input ramps toward half the target and so never gets within 0.1 of the target itself.
      {"analog half stick", {0, 0.5f}, true, true, 0.445f, 2.6675f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();  // a player at rest for each case
    inputs_->move = c.move;
    inputs_->sprint = c.sprint;
    inputs_->analogMovement = c.analog;
    Frames(1);
    EXPECT_FLOAT_EQ(mover_->speed(), c.firstFrame);
    float last = mover_->speed();
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      ASSERT_TRUE(InThousandths(mover_->speed())) << mover_->speed();
      // The ramp starts from the capsule's measured speed, which wobbles by a few thousandths.
      ASSERT_GE(mover_->speed(), last - 5e-3f);
      last = mover_->speed();
    }
    // The two digital cases end exactly on their target. The analog case keeps ramping from the
    // measured speed and so carries its small wobble, which is why it gets the wider tolerance.
    EXPECT_NEAR(mover_->speed(), c.settled, c.analog ? 5e-3 : 1e-6);
    EXPECT_NEAR(animator_->GetFloat("MotionSpeed"), c.analog ? 0.5f : 1.0f, 1e-6);
    EXPECT_GT(animator_->GetFloat("Speed"), 0);
  }
}

TEST_F(Mover, WalksTheWorldDirectionAndTurnsTowardItWithTheSpring) {
  const Vec3 start = Where();
  // The heading is atan(3 / 4) = 36.87 degrees from +z toward +x, which is the yaw expected below.
  inputs_->MoveInput({3, 4});
  EXPECT_TRUE(inputs_->sprint) << "the walker always runs";
  Frames(6);
  EXPECT_GT(Yaw(), 0);
  EXPECT_LT(Yaw(), 36.87f) << "the spring takes time to turn";
  Frames(60);
  EXPECT_NEAR(Yaw(), 36.87f, 0.05);
  Vec3 moved = Where() - start;
  // During the first frames the body still faces nearly along +z. If the movement followed the
  // facing, that stretch would pull the ratio below 3 / 4.
  EXPECT_NEAR(moved.x / moved.z, 0.75f, 1e-3) << "along (3, 4) on the ground, not along the body's facing";
  EXPECT_NEAR(moved.y, 0, 0.01);

  inputs_->MoveInput({0, 0});
  Frames(30);
  EXPECT_FLOAT_EQ(mover_->speed(), 0);
  EXPECT_NEAR(Yaw(), 36.87f, 0.05) << "no input keeps the facing";
}

TEST_F(Mover, VaultsOnlyLowObstaclesWithRoomAboveAtVaultingSpeed) {
  struct Case {
    const char* name;
    float runSpeed;
    float obstacleHeight;
    float ceiling;  // 0: none; else the height of a slab over the approach
    bool vaults;
  };
  // Each row after the first changes one condition of the case that vaults: the speed falls below
  // 1.5 m/s, the wall becomes too tall, or the space above it is blocked.
  const Case cases[] = {
      {"low wall at 2 m/s", 2.0f, 0.5f, 0, true},
      {"low wall at 1.4 m/s", 1.4f, 0.5f, 0, false},
      {"tall wall", 2.0f, 3.0f, 0, false},
      {"low wall under an overhang", 2.0f, 0.5f, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // The obstacle's face is 0.5 m ahead of the player, 0.4 m deep.
    Box("Obstacle", {0, c.obstacleHeight / 2, 0.7f}, {3, c.obstacleHeight, 0.4f});
    // The slab is 0.1 m thick, so raising its centre by 0.05 puts its underside exactly at the
    // given height. It spans z from 0.1 to 0.5, right up to the obstacle's face.
    if (c.ceiling > 0) Box("Overhang", {0, c.ceiling + 0.05f, 0.3f}, {3, 0.1f, 0.4f});
    mover_->MoveSpeed = c.runSpeed;
    inputs_->move = {0, 1};
    inputs_->sprint = false;
    ik_->ikActive = true;

    const float startY = Where().y;
    bool started = false;
    float highest = -1;
    // Negative means not landed yet. The clock is already past zero after the settling frames, so
    // a real landing time cannot be mistaken for it.
    float landedAt = -1;
    Vec3 landing;
    for (int i = 0; i < 120 && landedAt < 0; ++i) {
      Frames(1);
      if (mover_->isAutoVaulting()) {
        if (!started) {
          started = true;
          EXPECT_GE(mover_->speed(), 1.5f);
          // The capsule is off during the vault, so it cannot be stopped by the wall the player is
          // passing over.
          EXPECT_FALSE(capsule_->enabled());
          EXPECT_FALSE(ik_->enabled()) << "hand IK off for the vault";
          EXPECT_FLOAT_EQ(animator_->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
        }
        highest = std::max(highest, Where().y);
      } else if (started) {
        landedAt = Time::time();
        landing = Where();
      }
    }
    EXPECT_EQ(started, c.vaults);
    if (!c.vaults) {
      EXPECT_LT(Where().z, 0.5f) << "stopped by the obstacle";
      continue;
    }
    EXPECT_TRUE(capsule_->enabled());
    EXPECT_TRUE(ik_->enabled()) << "hand IK back at the landing";
    EXPECT_FLOAT_EQ(mover_->verticalVelocity(), 0) << "lands without any fall speed";
    EXPECT_NEAR(mover_->autoVaultEndPosition().z, 0.5f + 1.25f, 1e-3) << "1.25 m past the face";
    EXPECT_NEAR(mover_->autoVaultEndPosition().y, 0, 1e-3) << "on the ground below";
    // Halfway along, the straight line from start to end is at the mean of the two heights. On
    // level ground that is about 0, so the peak is expected near y = 0.6, above the 0.5 m wall.
    const float midLine = (startY + mover_->autoVaultEndPosition().y) / 2;
    EXPECT_NEAR(highest - midLine, 0.6f, 0.01) << "the arc tops out 0.6 m above the straight line";
    EXPECT_NEAR(landing.z, 1.75f, 0.1);
  }
}

TEST_F(Mover, CrouchPoseSizesTheCapsuleAndHandsTheCoverKindToTheAnimator) {
  const CoverType covers[] = {CoverType::CROUCH_LEFT, CoverType::CROUCH_RIGHT, CoverType::Tall_LEFT,
                              CoverType::TALL_RIGHT, CoverType::Low};
  for (CoverType cover : covers) {
    SCOPED_TRACE(static_cast<int>(cover));
    mover_->SetCrouchState(true, static_cast<int>(cover));
    EXPECT_TRUE(animator_->GetBool("Crouch"));
    EXPECT_EQ(animator_->GetInteger("CoverId"), static_cast<int>(cover));
    // A height of 0.6 around a centre at 0.3 puts the capsule's bottom at y = 0. Standing, 1.8
    // around 0.93 puts it at 0.03. The feet therefore stay at ground level when the pose changes.
    EXPECT_FLOAT_EQ(capsule_->height(), 0.6f);
    EXPECT_EQ(capsule_->center(), (Vec3{0, 0.3f, 0}));
    Frames(2);
    EXPECT_TRUE(mover_->Grounded) << "the crouched capsule still stands on the ground";

    mover_->SetCrouchState(false, 10);  // a walk starts: standing, no cover kind
    EXPECT_FALSE(animator_->GetBool("Crouch"));
    EXPECT_EQ(animator_->GetInteger("CoverId"), 10);
    EXPECT_FLOAT_EQ(capsule_->height(), 1.8f);
    EXPECT_EQ(capsule_->center(), (Vec3{0, 0.93f, 0}));
  }
}

TEST_F(Mover, TakesTheCrouchRequestOnce) {
  animator_->SetBool("Crouch", false);
  inputs_->crouch = true;
  Frames(1);
  EXPECT_FALSE(inputs_->crouch) << "the request is cleared in the frame it is taken";
  EXPECT_TRUE(animator_->GetBool("Crouch"));
  // Clearing the parameter by hand shows whether the request is still alive: a request that was
  // not used up would set it again in the next frame.
  animator_->SetBool("Crouch", false);
  Frames(1);
  EXPECT_FALSE(animator_->GetBool("Crouch"));
}

TEST_F(Mover, FallsUnderGravityAndLandsOnTheGround) {
  player_->transform.SetLocalPosition({0, 3, 0});
  Frames(1);
  EXPECT_FALSE(mover_->Grounded);
  // Together with the frame before, this makes 13 frames or about 0.22 s in the air.
  Frames(12);  // past the 0.15 s fall time-out, which counts from the first frame without ground
  EXPECT_TRUE(animator_->GetBool("FreeFall"));
  EXPECT_LT(mover_->verticalVelocity(), -2);
  ASSERT_TRUE(RunUntil([&] { return mover_->Grounded; }, 2));
  Frames(2);
  EXPECT_NEAR(Where().y, 0, 0.1);
  EXPECT_FALSE(animator_->GetBool("FreeFall"));
  // The same -2.25 as for a player who never fell, so the speed built up in the fall is dropped at
  // the landing.
  EXPECT_FLOAT_EQ(mover_->verticalVelocity(), -2 + (-15.0f / 60.0f));
}

TEST_F(Mover, AnimationHooksSetTheirParameters) {
  mover_->SetFiring(true);
  mover_->SetWeapon(3);
  mover_->OnHit();
  mover_->OnReloading();
  EXPECT_TRUE(animator_->GetBool("Fire"));
  EXPECT_EQ(animator_->GetInteger("WeaponId"), 3);
  // Triggers are read back as booleans. No frame runs after the hooks, so nothing has had a chance
  // to consume them.
  EXPECT_TRUE(animator_->GetBool("Hit"));
  EXPECT_TRUE(animator_->GetBool("Reload"));

  // Without an animator the hooks are skipped and the capsule still changes.
  player_->GetComponent<Animator>()->SetEnabled(false);
  // Removes the animator at once, not at the end of the frame, so the very next hook call has to
  // cope without it. The fixture's animator_ must not be used after this.
  engine::Engine::Current().DestroyNow(animator_);
  mover_->SetFiring(false);
  mover_->SetCrouchState(true, 0);
  EXPECT_FLOAT_EQ(capsule_->height(), 0.6f);
  inputs_->move = {0, 1};
  Frames(10);
  EXPECT_GT(Where().z, 0) << "walks on without an animator";
}

TEST_F(Mover, HandIKPlacesTheHandsThatHaveGripPointsAndTurnsTheChest) {
  Node* left = Make("LeftGrip");
  left->transform.SetLocalPosition({0.2f, 1.2f, 0.5f});
  ik_->IKPoints.leftHand = left;
  ik_->ikActive = true;
  Frames(1);
  EXPECT_FLOAT_EQ(animator_->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
  EXPECT_EQ(animator_->GetIKPosition(AvatarIKGoal::LeftHand), (Vec3{0.2f, 1.2f, 0.5f}));
  EXPECT_FLOAT_EQ(animator_->GetIKPositionWeight(AvatarIKGoal::RightHand), 0) << "no right-hand point: untouched";

  ik_->ikActive = false;
  Frames(1);
  EXPECT_FLOAT_EQ(animator_->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);

  // The chest bone looks at the aim target and is then turned by the offset in its own frame.
  Node* chest = Make("Chest", player_);
  chest->transform.SetLocalPosition({0, 1.3f, 0});
  animator_->SetBone(HumanBone::Chest, chest);
  // The first frame ran during the fixture's set-up, before this chest bone existed, so the
  // look-up has to be repeated for the bone to be found.
  ik_->OnFirstFrame();  // looks the bones up again
  Node* aim = Make("AimTarget");
  aim->transform.SetLocalPosition({10, 1.3f, 0});
  ik_->target = aim;
  ik_->offset = {0, 10, 0};
  ik_->ikSpineactive = true;
  Frames(1);
  // The target is straight along +x at the chest's own height, which gives a yaw of 90 with no
  // pitch. The offset adds 10.
  EXPECT_NEAR(chest->transform.eulerAngles().y, 100, 1e-3);
}
