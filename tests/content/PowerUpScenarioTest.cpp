// The power-ups of the campaign played on the real content, each pressed through its on-screen button
// as a person would: the arrow strike and the air strike hide the controls and the gameplay camera,
// kill enemies of the wave and give the controls and the camera back; the rocket launcher's rocket
// kills what it is fired at. The level then goes on to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "enemies/CreateEnemy.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "enemies/ZRAirStrikeController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/input/TouchInput.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Ui.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "player/WeaponController.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRDropArrow.h"

using namespace engine;

namespace {

constexpr const char* kButtons = "WavePlayerSide/GamePlayControls/";

class PowerUpScenario : public testing_support::ContentTest {
 protected:
  // Campaign level `level` of Desert01, played until the player holds the first wave's cover with all
  // its enemies there.
  void Load(int level) {
    Random::Seed(77);
    MConstants::CurrentLevelNumber = level;
    host().LoadSceneNow("Desert01");
    side_ = ZrPlayerUIController::instance.Get();
    ASSERT_NE(side_, nullptr);
    walker_ = side_->followWayPoints.Get();
    ASSERT_NE(walker_, nullptr);
    waves_ = LevelsManager::instance->currentLevel->node().GetComponentsInChildren<ZRWave>();
    ASSERT_FALSE(waves_.empty());
    ASSERT_TRUE(RunUntil([&] { return InCover(*waves_[0]) && ControlsShown() && !waves_[0]->killList().empty(); }, 30));
  }
  bool InCover(const ZRWave& wave) const {
    return wave.hasStarted() && walker_->currentWave.Get() == &wave && !walker_->isWalking();
  }
  bool ControlsShown() const {
    return side_->inputControls->activeInHierarchy() && side_->playerCamera->enabled();
  }
  PlayerDataSerializeable& Record() { return PlayerDataController::Instance->playerData; }
  // Plays the rest of the level to its end: every enemy of each wave falls as the player takes its cover.
  void FinishLevel() {
    ASSERT_TRUE(RunUntil(
        [&] {
          ZRWave* wave = walker_->currentWave.Get();
          if (wave && InCover(*wave)) {
            for (const auto& enemy : std::vector(wave->killList())) {
              if (enemy) enemy->TakeDamage(1000, enemy->transform().position(), false);
            }
          }
          return MConstants::isGameOver;
        },
        120));
    EXPECT_TRUE(RunUntil([] { return HudMenuManager::instance->rewardMenu->activeInHierarchy() ||
                                      HudMenuManager::instance->gameOverMenu->activeInHierarchy(); }, 10))
        << "the level-end screens open";
  }
  int Alive(const ZRWave& wave) const { return static_cast<int>(wave.killList().size()); }

  ZrPlayerUIController* side_ = nullptr;
  FollowWayPoints* walker_ = nullptr;
  std::vector<ZRWave*> waves_;
};

}  // namespace

TEST_F(PowerUpScenario, TheArrowStrikeKillsItsTargetAndGivesBackTheControlsAndTheCamera) {
  Load(5);
  ZRWave& wave = *waves_[0];
  const int before = Alive(wave);
  const int charges = Record().arrowCount;
  ASSERT_EQ(Ui::ClickByPath(std::string(kButtons) + "ExtraButtons/ArrowsBtn"), ClickResult::Clicked);
  ZRDropArrow& strike = *side_->arrowAttackManager;
  EXPECT_TRUE(strike.IsAttackInProcess);
  EXPECT_EQ(Record().arrowCount, charges - 1);
  EXPECT_FALSE(side_->inputControls->activeInHierarchy());
  EXPECT_FALSE(side_->playerCamera->enabled());
  ASSERT_TRUE(strike.pointB);
  auto* target = strike.pointB->GetComponent<EnhancedAIShooterWithHealth>();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(Camera::main(), strike.node().GetComponentInChildren<Camera>()) << "the strike camera shows the volley";

  ASSERT_TRUE(RunUntil([&] { return target->killed; }, 10)) << "an arrow meets the target's zones";
  EXPECT_TRUE(target->hitByArrow);
  EXPECT_LT(Alive(wave), before);
  ASSERT_TRUE(RunUntil([&] { return ControlsShown(); }, 5));
  EXPECT_FALSE(strike.IsAttackInProcess);
  EXPECT_FALSE(strike.node().activeSelf());
  EXPECT_EQ(Camera::main(), side_->playerCamera.Get());
  EXPECT_TRUE(side_->arrowWaitObject->activeSelf()) << "the arrow button's wait starts";
  FinishLevel();
}

TEST_F(PowerUpScenario, TheAirStrikeFiresItsMissilesIntoTheWaveAndGivesBackTheControlsAndTheCamera) {
  Load(6);
  ZRWave& wave = *waves_[0];
  const int before = Alive(wave);
  ASSERT_GE(before, 1);
  ASSERT_EQ(Ui::ClickByPath(std::string(kButtons) + "ExtraButtons/AirStrikeBtn"), ClickResult::Clicked);
  EXPECT_TRUE(side_->airStrike->activeSelf());
  EXPECT_FALSE(side_->inputControls->activeInHierarchy());
  EXPECT_FALSE(side_->playerCamera->enabled());
  auto* plane = side_->airStrike->GetComponentInChildren<ZRAirStrikeController>();
  ASSERT_NE(plane, nullptr);

  ASSERT_TRUE(RunUntil([&] { return ControlsShown(); }, 10));
  EXPECT_FALSE(side_->airStrike->activeSelf());
  EXPECT_EQ(plane->fired(), plane->missileCount);
  EXPECT_LT(Alive(wave), before) << "the missiles hurt the wave";
  FinishLevel();
}

TEST_F(PowerUpScenario, TheRocketKillsTheEnemyItIsFiredAt) {
  Load(8);
  ZRWave& wave = *waves_[0];
  const int before = Alive(wave);
  ASSERT_EQ(Ui::ClickByPath(std::string(kButtons) + "RpgBtn"), ClickResult::Clicked);
  WeaponController& weapons = *side_->weaponController;
  ASSERT_EQ(weapons.currentWeaponIndex, weapons.RpdIndex);
  ZRCrossHairController& crosshair = *side_->zRCrossHairController;
  ASSERT_TRUE(RunUntil([&] { return crosshair.enemy.Get() != nullptr; }, 5));
  Seconds(2);  // the crosshair glides onto the enemy
  TouchInput::HoldButton("Zoom", 1.3);
  ASSERT_TRUE(RunUntil([&] { return Alive(wave) < before; }, 5)) << "the rocket's blast kills";
  FinishLevel();
}
