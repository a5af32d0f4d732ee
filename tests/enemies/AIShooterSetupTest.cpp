// Set-up, the per-frame state dispatch, patrol, alert, arrow pause, kill-cam freeze and the
// animation-flag priority of the AI shooter.
#include <gtest/gtest.h>

#include "AIShooterFixture.h"
#include "player/AnimationIK.h"

using namespace engine;
using AIState = ::AIState;

namespace {

// The tests here drive one AI at a time, or two side by side, through set-up and its per-frame
// states, and read the result from its state, animator bools and agent. MakeAI runs each test's
// lambda while the root is still inactive, so fields set there are in place before set-up; set-up
// itself runs in the first frame, hence the Frames(1) that precedes most checks. Some tests write
// currentState by hand to start from a chosen state without playing the way there.
class AIShooterSetUp : public testing_support::AIShooterTest {};

}  // namespace

TEST_F(AIShooterSetUp, FirstFrameDrawsTheTimesAndArmsTheChosenWeapon) {
  Node* target = Player({0, 1.4f, 15});
  Random::PushInts({5});
  // Must be queued before the first frame, which consumes the draws in this order: 3.0 becomes the
  // burst, tripled to 9 for the shotgun, and 2.5 becomes the cover length unchanged.
  Random::PushFloats({3.0f, 2.5f});
  AI a = MakeAI({0, 0, 0}, target, [](AI& a) {
    a.ai->currentweaponType = WEAPON_TYPES::SHOTGUN;
    a.ai->maxHealth = 250;
    a.ai->IdleAnimID = ANIMATION_ID::LAUGH;
    a.root->AddComponent<AnimationIK>();
  });
  Frames(1);
  EXPECT_EQ(a.ai->waitTimeAtPoint, 5.0f);
  EXPECT_EQ(a.ai->burstLength(), 9.0f);  // three times the draw for a shotgun
  EXPECT_EQ(a.ai->coverLength(), 2.5f);
  EXPECT_EQ(a.ai->currentState, AIState::Idle);
  EXPECT_FALSE(a.weapons[0]->node().activeSelf());
  EXPECT_TRUE(a.weapons[1]->node().activeSelf());
  EXPECT_FALSE(a.weapons[2]->node().activeSelf());
  EXPECT_EQ(a.ai->currentWeapon(), a.weapons[1]);
  // The fixture gives the weapon at index 1 a magazine of 6, so the AI starts with a full one.
  EXPECT_EQ(a.ai->ammo(), 6);
  EXPECT_EQ(a.animator->runtimeAnimatorController->name, "Shotgun");
  EXPECT_EQ(a.ai->currentHealth, 250.0f);
  // Hips, chest, head, the hat and the chosen gun; the switched-off guns are left out.
  ASSERT_EQ(a.ai->ragdollBodies().size(), 5u);
  for (const auto& body : a.ai->ragdollBodies()) EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(a.healthBg->activeSelf());
  EXPECT_EQ(a.ai->chestBoneTransform.Get(), &a.chest->node());
  EXPECT_EQ(a.ai->chestBoneRigidBody.Get(), a.chest);
  EXPECT_EQ(a.root->GetComponent<AnimationIK>()->target.Get(), target);
  EXPECT_FALSE(a.root->GetComponent<AnimationIK>()->ikActive);
  EXPECT_EQ(a.animator->GetInteger("IdleID"), static_cast<int>(ANIMATION_ID::LAUGH));
  EXPECT_TRUE(a.ai->escapeHealthThresholds().empty());
}

// The fixture seeds the generator, so the forty draws repeat from run to run and the check that 3,
// 4 and 5 all turn up cannot fail by chance.
TEST_F(AIShooterSetUp, WaitAtAPatrolPointIsAWholeThreeToFiveSeconds) {
  Node* target = Player({0, 1.4f, 15});
  bool seen[6] = {};
  for (int i = 0; i < 40; ++i) {
    AI a = MakeAI({0, 0, 0}, target);
    Frames(1);
    float w = a.ai->waitTimeAtPoint;
    // Has to come before the next line: the value is used as an index into a six-element array,
    // and a failed ASSERT leaves the test before a bad index is written.
    ASSERT_TRUE(w == 3.0f || w == 4.0f || w == 5.0f) << w;
    seen[static_cast<int>(w)] = true;
  }
  EXPECT_TRUE(seen[3] && seen[4] && seen[5]);
}

TEST_F(AIShooterSetUp, ThePhoneIdleHoldsTheHandsAndABossGetsItsThresholdsHighestFirst) {
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target, [](AI& a) {
    a.ai->IdleAnimID = ANIMATION_ID::PHONE_RIFLE;
    a.ai->enemyType = EnemyType::Boss;
    a.ai->maxHealth = 500;
    a.root->AddComponent<AnimationIK>();
  });
  Frames(1);
  EXPECT_TRUE(a.root->GetComponent<AnimationIK>()->ikActive);
  ASSERT_EQ(a.ai->escapeHealthThresholds().size(), 2u);
  // The thresholds scale with maxHealth: 500 gives 300 (60 %) and then 200 (40 %), in falling
  // order.
  EXPECT_FLOAT_EQ(a.ai->escapeHealthThresholds()[0], 300.0f);
  EXPECT_FLOAT_EQ(a.ai->escapeHealthThresholds()[1], 200.0f);
}

TEST_F(AIShooterSetUp, AMissingAnimatorAndAgentAreLoggedAndNeverUsedAndTheRestOfTheSetUpRuns) {
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target, [this](AI& a) {
    // Both components go while the root is inactive, so set-up never sees them. The pointers in
    // the AI struct are cleared as well, since they would otherwise dangle.
    DestroyNowAnimator(a);
    host().DestroyNow(a.agent);
    a.agent = nullptr;
    a.ai->currentweaponType = WEAPON_TYPES::PISTOL;
  });
  Frames(1);
  EXPECT_TRUE(log_.Contains("Animator component is missing!"));
  EXPECT_TRUE(log_.Contains("NavAgent component is missing!")) << "the host's own name for the agent";
  EXPECT_EQ(a.ai->currentHealth, 100.0f);
  EXPECT_EQ(a.ai->currentWeapon(), a.weapons[2]);
  EXPECT_EQ(a.ai->ragdollBodies().size(), 5u);
  EXPECT_FALSE(a.ai->chestBoneTransform);  // the chest comes from the animator's bones
  a.ai->OnAlertEnemy();
  Frames(3);  // shooting without an animator only skips the flags
  EXPECT_EQ(a.ai->currentState, AIState::Shooting);
}

TEST_F(AIShooterSetUp, WithoutATargetTheAIIsLoggedAndDoesNothing) {
  // Three entries would be enough for a route, so staying in Idle shows that the missing target
  // stops the state step before patrol is considered.
  AI a = MakeAI({0, 0, 0}, nullptr, [](AI& a) { a.ai->patrolPoints.resize(3); });
  Frames(1);
  EXPECT_TRUE(log_.Contains("Target Transform is not assigned!"));
  a.ai->OnAlertEnemy();
  Frames(10);
  EXPECT_EQ(a.ai->currentState, AIState::Idle);
  // Even the idle flag is never written; the bool still holds its default.
  EXPECT_FALSE(a.animator->GetBool("isIdle"));
}

TEST_F(AIShooterSetUp, TheAgentComesBackTwoSecondsAfterSetUpUnlessTheAIIsStatic) {
  Floor();
  Node* target = Player({0, 1.4f, 15});
  for (bool isStatic : {false, true}) {
    AI a = MakeAI({0, 0, 0}, target, [&](AI& a) { a.ai->isStaticEnemy = isStatic; });
    Frames(1);
    EXPECT_FALSE(a.agent->enabled());
    // One frame plus 1.9 s is about 1.92 s, just short of the two-second reset; the 0.2 s below
    // carries it to about 2.12 s.
    Seconds(1.9);
    EXPECT_FALSE(a.agent->enabled());
    Seconds(0.2);
    EXPECT_EQ(a.agent->enabled(), !isStatic) << isStatic;
    a.root->SetActive(false);
  }
  // A patrol step switches the agent on, static or not.
  AI patrolling = MakeAI({0, 0, 0}, target, [&](AI& a) {
    a.ai->isStaticEnemy = true;
    a.ai->patrolPoints = Points("P", {{0, 0, 0}, {5, 0, 0}});
  });
  // The wait at a point lasts at least 3 s, so at 2.5 s the AI is still standing at its first
  // point, yet the patrol step has already enabled the agent.
  Seconds(2.5);
  EXPECT_TRUE(patrolling.agent->enabled());
}

TEST_F(AIShooterSetUp, AnimationFlagsTakeTheFirstWishAndRunningSetsTheSpeedLast) {
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target, [](AI& a) {
    a.ai->walkSpeed = 2;
    a.ai->runSpeed = 6;
  });
  Frames(1);
  const char* names[] = {"isIdle", "isPatrolling", "isShooting", "isInCover", "isCrouching", "isRunning"};
  struct Case {
    bool wish[6];
    int on;  // the one bool set, -1 none
    float speed;
  } cases[] = {
      {{true, false, false, false, false, false}, 0, 3.5f},
      {{false, true, false, false, false, false}, 1, 2},
      {{false, false, true, false, false, true}, 2, 6},   // shooting outranks running; the speed is still the run's
      {{false, true, false, false, false, true}, 1, 6},   // running wins the speed
      {{false, false, false, true, true, false}, 3, 6},
      {{false, false, false, false, true, false}, 4, 6},
      {{false, false, false, false, false, true}, 5, 6},
      {{false, false, false, false, false, false}, -1, 6},
  };
  // Differs from both walkSpeed and runSpeed, so the first case proves that idling leaves the
  // speed alone. The cases share this agent and their order matters: rows that neither patrol nor
  // run expect the 6 left by an earlier row.
  a.agent->speed = 3.5f;
  for (const auto& c : cases) {
    const bool* w = c.wish;
    a.ai->SetAnimationFlags(w[0], w[1], w[2], w[3], w[4], w[5]);
    // With on at -1 no index matches, so all six bools must be false.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.animator->GetBool(names[i]), i == c.on) << names[i] << " case " << c.on;
    EXPECT_EQ(a.agent->speed, c.speed) << c.on;
  }
}

TEST_F(AIShooterSetUp, APatrolWaitsWhereItStandsThenWalksThePointsInTurn) {
  Floor();
  Node* target = Player({0, 1.4f, 18});
  // Fixes the wait at each point to 3 s. The checks bracket it: still in place after about 2.83 s,
  // walking after about 3.23 s.
  Random::PushInts({3});
  AI a = MakeAI({0, 0, 0}, target, [&](AI& a) {
    a.ai->patrolPoints = Points("P", {{0, 0, 0}, {6, 0, 0}, {6, 0, 6}});
    a.ai->walkSpeed = 4;
  });
  Frames(2);
  EXPECT_EQ(a.ai->currentState, AIState::Patrol);
  EXPECT_TRUE(a.animator->GetBool("isIdle"));  // waiting first
  Seconds(2.8);
  EXPECT_LT(Flat(a.root->transform.position(), {0, 0, 0}), 0.05f);
  Seconds(0.4);
  EXPECT_TRUE(a.animator->GetBool("isPatrolling"));
  EXPECT_EQ(a.agent->speed, 4.0f);
  ASSERT_TRUE(RunUntil([&] { return Flat(a.root->transform.position(), {6, 0, 0}) < 0.1f; }, 4));
  Seconds(0.5);
  EXPECT_TRUE(a.animator->GetBool("isIdle"));
  // Covers the 3 s wait and then 6 m at speed 4, about 4.5 s in all, so the limit of 8 s leaves
  // slack. The last leg returns to the first point, which shows that the route wraps round.
  ASSERT_TRUE(RunUntil([&] { return Flat(a.root->transform.position(), {6, 0, 6}) < 0.1f; }, 8));
  ASSERT_TRUE(RunUntil([&] { return Flat(a.root->transform.position(), {0, 0, 0}) < 0.1f; }, 10));
}

TEST_F(AIShooterSetUp, OnePatrolPointIsNoRouteAndTheAIStaysIdle) {
  Floor();
  Node* target = Player({0, 1.4f, 18});
  AI a = MakeAI({0, 0, 0}, target, [&](AI& a) { a.ai->patrolPoints = Points("P", {{5, 0, 0}}); });
  // Longer than the two-second agent reset plus the longest wait of 5 s, so an AI that took the
  // single point for a route would have set off by now.
  Seconds(8);
  EXPECT_EQ(a.ai->currentState, AIState::Idle);
  EXPECT_TRUE(a.animator->GetBool("isIdle"));
  EXPECT_LT(Flat(a.root->transform.position(), {0, 0, 0}), 0.01f);
}

TEST_F(AIShooterSetUp, TheFirstAlertWithCoverPointsSendsTheAIToCoverAndASecondChangesNothing) {
  Floor();
  Node* target = Player({0, 1.4f, 18});
  AI covered = MakeAI({0, 0, 0}, target, [&](AI& a) { a.ai->coverPoints = Points("C", {{4, 0, 0}}); });
  AI open = MakeAI({3, 0, 0}, target);
  Frames(1);
  covered.ai->OnAlertEnemy();
  open.ai->OnAlertEnemy();
  // No frame runs between the alert and these checks: going to cover happens inside the call,
  // while the AI without cover points keeps its state until a later step.
  EXPECT_EQ(covered.ai->currentState, AIState::Cover);
  EXPECT_TRUE(covered.agent->enabled());  // reset at once instead of after 2 s
  EXPECT_TRUE(covered.ai->alerted());
  EXPECT_EQ(open.ai->currentState, AIState::Idle);
  EXPECT_TRUE(open.ai->alerted());
  // Put back by hand so that a second alert acting like the first would show up as a change to
  // Cover.
  covered.ai->currentState = AIState::Idle;
  covered.ai->OnAlertEnemy();
  EXPECT_EQ(covered.ai->currentState, AIState::Idle);
}

TEST_F(AIShooterSetUp, AnAlertDuringAnEscapeOnlyMarksTheAIAlerted) {
  Node* target = Player({0, 1.4f, 18});
  // The cover point matters: without one the alert would leave the state alone anyway, and the
  // test would prove nothing about escaping.
  AI a = MakeAI({0, 0, 0}, target, [&](AI& a) { a.ai->coverPoints = Points("C", {{4, 0, 0}}); });
  Frames(1);
  a.ai->currentState = AIState::Escaping;
  a.ai->OnAlertEnemy();
  EXPECT_EQ(a.ai->currentState, AIState::Escaping);
  EXPECT_TRUE(a.ai->alerted());
}

TEST_F(AIShooterSetUp, TheCoverCooldownHoldsAnAlertedAIIdleUntilItRunsOut) {
  Node* target = Player({0, 1.4f, 18});
  AI a = MakeAI({0, 0, 0}, target);
  Frames(1);
  a.ai->OnAlertEnemy();  // no cover points: straight to shooting once the cooldown is over
  a.ai->minShootingDuration = a.ai->maxShootingDuration = 100;
  a.ai->currentState = AIState::Shooting;
  a.ai->shootingTimer = 200;  // the burst ends on the next shooting step
  Random::PushInts({100, 10});
  Random::PushFloats({0.5f});  // the pause: 0.5 s
  Frames(1);
  EXPECT_EQ(a.ai->currentState, AIState::Idle);
  // The pause is drawn and already counted down by one frame within the same step: 0.5 - 0.0167 =
  // 0.4833 s. After the 0.4 s below about 0.083 s remain, which the final 0.15 s uses up.
  EXPECT_NEAR(a.ai->coverCooldownLeft(), 0.5f - 1.0f / 60, 1e-4f);
  Seconds(0.4);
  EXPECT_EQ(a.ai->currentState, AIState::Idle);
  EXPECT_TRUE(a.animator->GetBool("isIdle"));
  Seconds(0.15);
  EXPECT_EQ(a.ai->currentState, AIState::Shooting);
  EXPECT_TRUE(a.animator->GetBool("isShooting"));
}

TEST_F(AIShooterSetUp, TheArrowPauseAndTheKillCamFreezeHoldAPatrollingAIStillAndTheResetLeavesItOff) {
  Floor();
  Node* target = Player({0, 1.4f, 18});
  for (bool arrow : {true, false}) {
    // Held at 0.5 s, the reset comes due during the three-second hold and must not enable the
    // agent; held at 2.1 s, it has already run, and only the patrol step could switch the agent
    // back on.
    for (double heldAt : {2.1, 0.5}) {  // after the reset that follows set-up, and before it
      SCOPED_TRACE(testing::Message() << (arrow ? "arrow" : "kill cam") << " at " << heldAt);
      AI a = MakeAI({0, 0, 0}, target, [&](AI& a) { a.ai->patrolPoints = Points("P", {{0, 0, 0}, {5, 0, 0}}); });
      Seconds(heldAt);
      if (arrow) {
        a.ai->PauseOnArrow();
      } else {
        a.ai->WaitForGunShot();
      }
      EXPECT_TRUE(a.ai->frozen());
      EXPECT_FALSE(a.agent->enabled());
      EXPECT_FALSE(a.animator->enabled());
      const Vec3 at = a.root->transform.position();
      Seconds(3);  // patrol steps every frame, and the reset falls due
      EXPECT_FALSE(a.agent->enabled());
      EXPECT_FALSE(a.animator->enabled());
      EXPECT_LT(Flat(a.root->transform.position(), at), 0.01f);
      // Takes this AI out of play, as the next one is built on the same spot.
      a.root->SetActive(false);
    }
  }
  // An AI killed before the reset stays a ragdoll without its agent.
  AI dead = MakeAI({0, 0, 0}, target);
  Frames(1);
  // Far above the default health of 100, so one hit kills, well before the reset is due at 2 s.
  dead.ai->TakeDamage(1000, {}, false);
  Seconds(2.5);
  EXPECT_FALSE(dead.agent->enabled());
}
