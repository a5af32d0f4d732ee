/*
 * Checks targets that stand in the scene from the start instead of being loaded. A target joins
 * its wave and raises the kill target on its first frame, takes hits through TakeDamage, and on
 * death leaves the wave before it lowers the kill target. All targets of a test share the
 * fixture's one HUD and one wave, so each damage test runs a frame first to get its targets
 * registered.
 */
#include <gtest/gtest.h>

#include <memory>

#include "enemies/ZRStaticEnemy.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Image.h"
#include "levels/LevelFixture.h"
#include "levels/ZRWave.h"

using namespace engine;

namespace {

class StaticTargets : public testing_support::LevelTest {
 protected:
  StaticTargets() {
    hud_ = MakeHud();
    hud_->RegisteredEnemyToKill = 0;
    wave_ = Make("Wave")->AddComponent<ZRWave>();
  }

  // A target behind a window: health bar, animator with "IsHit" and "Dead", in the wave.
  ZRStaticEnemy* MakeTarget(float health, const char* name = "WindowTarget") {
    Node* n = Make(name);
    // Inactive until the animator, wave, health and bar are assigned, so the target does not wake
    // half configured.
    n->SetActive(false);
    auto controller = std::make_shared<AnimatorController>();
    controller->Bool("IsHit").Trigger("Dead");
    auto* animator = n->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller;
    auto* target = n->AddComponent<ZRStaticEnemy>();
    target->animator = animator;
    target->wave = wave_;
    // Fixed at 100 whatever the starting health, so the bar's fill can be read as health divided
    // by 100.
    target->maxHealth = 100;
    target->currentHealth = health;
    Node* bg = Make("HealthBarBg", n);
    bg->SetActive(false);
    target->healthBarBg = bg;
    target->healthBarImage = Make("Fill", bg)->AddComponent<Image>();
    n->SetActive(true);
    return target;
  }
  bool Flinching(ZRStaticEnemy* t) { return t->animator->GetBool("IsHit"); }

  HudMenuManager* hud_ = nullptr;
  ZRWave* wave_ = nullptr;
};

TEST_F(StaticTargets, OnItsFirstFrameATargetJoinsItsWaveAndRaisesTheKillTarget) {
  ZRStaticEnemy* target = MakeTarget(100);
  ZRStaticEnemy* dummy = MakeTarget(100, "Dummy");
  dummy->isDummyAnimal = true;
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 0);
  EXPECT_TRUE(wave_->killList().empty());
  Frames(1);
  // The dummy raises the kill target like the other target, giving 2, but the wave files it in the
  // side list, so the kill list holds only one.
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 2) << "a static target always counts";
  ASSERT_EQ(wave_->killList().size(), 1u);
  EXPECT_EQ(wave_->killList()[0].Get(), target);
  ASSERT_EQ(wave_->sideList().size(), 1u) << "the wave still files it by its flags";
  EXPECT_EQ(wave_->sideList()[0].Get(), dummy);
}

TEST_F(StaticTargets, HitsShowTheHealthBarAndTheFlinchEndsShortlyAfterTheLastHit) {
  ZRStaticEnemy* target = MakeTarget(100);
  Frames(1);
  target->TakeDamage(25, {1, 2, 3}, true);
  EXPECT_FLOAT_EQ(target->currentHealth, 75);
  EXPECT_TRUE(target->healthBarBg->activeSelf());
  // 100 less 25 leaves 75, and 75 of 100 fills 0.75 of the bar.
  EXPECT_FLOAT_EQ(target->healthBarImage->fillAmount(), 0.75f);
  EXPECT_TRUE(Flinching(target));

  // Hits every 3 frames (0.05 s) keep the flinch going; it ends once 0.08 s pass without one.
  for (int i = 0; i < 4; ++i) {
    // Four rounds of 0.05 s add up to 0.2 s, far longer than one reaction lasts, so the flinch
    // survives only if each hit restarts its time.
    Frames(3);
    EXPECT_TRUE(Flinching(target)) << i;
    target->TakeDamage(5, {}, false);
  }
  const float lastHit = Time::time();
  ASSERT_TRUE(RunUntil([&] { return !Flinching(target); }, 1));
  EXPECT_GT(Time::time() - lastHit, ZRStaticEnemy::kHitReactionSeconds);
  // The end can only be seen on a frame boundary, so one and a half frames at 60 per second are
  // allowed on top.
  EXPECT_LT(Time::time() - lastHit, ZRStaticEnemy::kHitReactionSeconds + 1.5f / 60);
  EXPECT_FALSE(target->reactingToHit());
  EXPECT_FALSE(target->killed);
}

TEST_F(StaticTargets, DeathLeavesTheWaveThenLowersTheKillTargetOnceAndLaterDamageChangesNothing) {
  ZRStaticEnemy* target = MakeTarget(30);
  ZRStaticEnemy* other = MakeTarget(100, "Other");
  Frames(1);
  ASSERT_EQ(hud_->RegisteredEnemyToKill, 2);
  // Damage equal to the remaining health is enough to kill, as 30 less 30 leaves 0.
  target->TakeDamage(30, {}, false);
  EXPECT_TRUE(target->killed);
  EXPECT_TRUE(target->animator->GetBool("Dead"));
  EXPECT_FALSE(target->healthBarBg->activeSelf());
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 1);
  ASSERT_EQ(wave_->killList().size(), 1u);
  EXPECT_EQ(wave_->killList()[0].Get(), other);

  target->TakeDamage(50, {}, false);
  // Health stays at 0 after another 50 damage, and the target is not counted a second time.
  EXPECT_FLOAT_EQ(target->currentHealth, 0);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 1);
  EXPECT_FALSE(MConstants::isGameOver);
}

TEST_F(StaticTargets, ATargetLeftAtZeroHealthDiesFromItsFirstHit) {
  ZRStaticEnemy* target = MakeTarget(0);
  // Zero health alone does not kill: the target still registers on this frame and dies only when a
  // hit arrives.
  Frames(1);
  target->TakeDamage(0.5f, {}, false);
  EXPECT_TRUE(target->killed);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 0);
}

TEST_F(StaticTargets, TheLastTargetOfTheFinalWaveEndsTheLevelThroughTheWaveBeforeTheHudHears) {
  // The wave's end (1 s to the end screens) comes before the HUD's own win, which would wait 3 s
  // during an air strike and send the wave-end event.
  wave_->isFinalWave = true;
  ZRStaticEnemy* target = MakeTarget(10);
  Frames(1);
  // The air strike tells the two endings apart: a reward menu open after 1.05 s can only come from
  // the wave's route.
  MConstants::isAIrStrike = true;
  target->TakeDamage(10, {}, false);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 0);
  EXPECT_FALSE(log_.Contains("WaveEnd"));
  Seconds(1.05);
  EXPECT_TRUE(hud_->rewardMenu->activeSelf());
}

TEST_F(StaticTargets, ATargetWithoutAWaveIsLoggedAndStillCounts) {
  ZRStaticEnemy* target = MakeTarget(10);
  // Cleared before the first frame, so the target already lacks its wave when it tries to
  // register.
  target->wave.Reset();
  Frames(1);
  EXPECT_TRUE(log_.Contains("has no wave"));
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 1);
  target->TakeDamage(10, {}, false);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 0);
}

}  // namespace
