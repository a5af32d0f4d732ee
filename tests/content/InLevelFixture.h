#pragma once
// The fixture of the scenario tests that play a real campaign level: the service objects made as the
// start-up makes them (their analytics reach the record file), then the level's environment scene
// loaded with every enemy in, and the player side and walker at hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "enemies/CreateEnemy.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/platform/AdsKit.h"
#include "engine/platform/AnalyticsService.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "services/ServicesBootstrap.h"
#include "support/AnalyticsLines.h"

namespace testing_support {

class InLevelTest : public ContentTest {
 protected:
  /// Campaign level `level` in its environment scene, with its enemies loaded and play begun.
  void Play(int level) {
    ServicesBootstrap::Ensure();
    Frames(1);  // the services keep themselves across scene loads from here
    host().System<engine::AnalyticsService>().WaitForDependencyCheck();
    Frames(1);
    engine::Random::Seed(11);
    MConstants::CurrentLevelNumber = level;
    host().LoadSceneNow(kEnvironments[((level - 1) / 10) % 4]);
    ASSERT_TRUE(LevelsManager::instance && LevelsManager::instance->currentLevel);
    level_ = LevelsManager::instance->currentLevel.Get();
    waves_ = level_->node().GetComponentsInChildren<ZRWave>();
    side_ = ZrPlayerUIController::instance.Get();
    ASSERT_TRUE(side_ && side_->followWayPoints);
    walker_ = side_->followWayPoints.Get();
    ASSERT_TRUE(RunUntil([&] { return Loaded() && MConstants::isGameStarted; }, 3));
  }
  bool Loaded() const {
    for (const ZRWave* wave : waves_) {
      for (const auto& point : wave->enemiesToSpawnArray) {
        if (!point || !point->instantiatedEnemy()) return false;
      }
    }
    return true;
  }
  /// The player has taken the wave's cover.
  bool InCoverOf(const ZRWave* wave) const { return walker_->currentWave.Get() == wave && !walker_->isWalking(); }
  /// Every enemy of the wave falls, as the player's shots would fell them, one a frame.
  void Clear(const ZRWave* wave) {
    for (const auto& point : wave->enemiesToSpawnArray) {
      auto& ai = *point->instantiatedEnemy()->GetComponent<EnhancedAIShooterWithHealth>();
      ai.TakeDamage(1000, ai.transform().position(), false);
      Frames(1);
    }
  }
  /// Keeps the player alive through enemy fire while a test waits on something else.
  void KeepPlayerAlive() { side_->currentHealth = side_->maxHealth; }
  /// How many times the analytics record holds `line`.
  static int Count(const std::string& line) {
    int n = 0;
    for (const std::string& l : AnalyticsLines()) n += l == line;
    return n;
  }

  engine::AdsKit& kit() { return host().System<engine::AdsKit>(); }

  static constexpr const char* kEnvironments[] = {"Desert01", "BeachSide", "City", "OilExtraction"};
  Level* level_ = nullptr;
  std::vector<ZRWave*> waves_;
  ZrPlayerUIController* side_ = nullptr;
  FollowWayPoints* walker_ = nullptr;
};

}  // namespace testing_support
