// Campaign levels of "Desert01" played on the real content to their end: a boss level whose boss,
// loaded from its template with 400 health, escapes at 60 % and at 40 % and still falls, and levels
// whose enemies never come (every load fails, or the level lists no templates), which end instead of
// holding the player in cover.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "content/EnemySpawning.h"
#include "core/MConstants.h"
#include "enemies/CreateEnemy.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"

using namespace engine;
using AI = EnhancedAIShooterWithHealth;

namespace {

constexpr int kBossLevel = 10;  // the first chapter's last level

class WaveEnemiesScenario : public testing_support::ContentTest {
 protected:
  void Load(const char* sceneName, int level) {
    Random::Seed(424242);
    MConstants::CurrentLevelNumber = level;
    host().LoadSceneNow(sceneName);
    ASSERT_TRUE(LevelsManager::instance && LevelsManager::instance->currentLevel);
    ASSERT_EQ(LevelsManager::instance->currentLevel->name(), "Level_" + std::to_string(level));
    waves_ = LevelsManager::instance->currentLevel->node().GetComponentsInChildren<ZRWave>();
    ASSERT_FALSE(waves_.empty());
    side_ = ZrPlayerUIController::instance.Get();
    ASSERT_NE(side_, nullptr);
    walker_ = side_->followWayPoints.Get();
    ASSERT_NE(walker_, nullptr);
  }
  bool InCoverOf(const ZRWave* wave) const { return walker_->currentWave.Get() == wave && !walker_->isWalking(); }
  static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  std::vector<ZRWave*> waves_;
  ZrPlayerUIController* side_ = nullptr;
  FollowWayPoints* walker_ = nullptr;
};

}  // namespace

TEST_F(WaveEnemiesScenario, TheBossComesWithItsTemplatesHealthEscapesAtSixtyAndFortyPercentAndIsStillKilled) {
  Load("Desert01", kBossLevel);
  ASSERT_TRUE(RunUntil(
      [&] {
        for (ZRWave* wave : waves_) {
          for (const auto& point : wave->enemiesToSpawnArray) {
            if (!point || !point->instantiatedEnemy()) return false;
          }
        }
        return true;
      },
      2));
  ZRWave* last = waves_.back();
  AI* boss = nullptr;
  for (const auto& point : last->enemiesToSpawnArray) {
    if (point->enemyType == EnemyType::Boss) boss = point->instantiatedEnemy()->GetComponent<AI>();
  }
  ASSERT_NE(boss, nullptr) << "the level's last wave holds its boss";
  EXPECT_FLOAT_EQ(boss->maxHealth, 400) << "the spawn point keeps the boss template's health";

  // The men of every wave fall as soon as the player is in its cover; the boss is left.
  for (ZRWave* wave : waves_) {
    SCOPED_TRACE(wave->name());
    ASSERT_TRUE(RunUntil([&] { return InCoverOf(wave); }, 30));
    for (const auto& enemy : std::vector(wave->killList())) {
      if (enemy.Get() != boss) enemy->TakeDamage(1000, enemy->transform().position(), false);
    }
  }
  ASSERT_EQ(last->killList().size(), 1u);
  ASSERT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, 1);
  ASSERT_FLOAT_EQ(boss->currentHealth, 400);
  ASSERT_EQ(boss->escapeHealthThresholds().size(), 2u);
  EXPECT_FLOAT_EQ(boss->escapeHealthThresholds()[0], 240);
  EXPECT_FLOAT_EQ(boss->escapeHealthThresholds()[1], 160);

  // Body shots of 100: the second leaves 200 (at or below 60 %), the third 100 (at or below 40 %).
  auto shoot = [&] { boss->TakeDamage(100, boss->chestBoneTransform->transform.position(), false); };
  shoot();
  EXPECT_NE(boss->currentState, AIState::Escaping);
  for (int escape = 0; escape < 2; ++escape) {
    SCOPED_TRACE(escape);
    shoot();
    ASSERT_EQ(boss->currentState, AIState::Escaping);
    EXPECT_EQ(boss->escapesDone(), escape + 1);
    EXPECT_FALSE(MConstants::isGameOver) << "the boss has nowhere to flee to: it is still the wave's to kill";
    EXPECT_EQ(last->killList().size(), 1u);
    const float health = boss->currentHealth;
    shoot();
    EXPECT_FLOAT_EQ(boss->currentHealth, health) << "no damage on the way";
    const Vec3 from = boss->transform().position();
    ASSERT_TRUE(RunUntil([&] { return boss->currentState != AIState::Escaping; }, 10));
    // It ran to its point, or as near as the walkable ground goes (the first lies by a roof's edge).
    const Vec3 point = boss->escapePoints[static_cast<size_t>(escape)]->transform.position();
    EXPECT_LT(Flat(boss->transform().position(), point), 1.5f);
    EXPECT_GT(Flat(boss->transform().position(), from), 3.0f);
  }
  EXPECT_FLOAT_EQ(boss->currentHealth, 100);
  shoot();
  EXPECT_TRUE(boss->killed);
  EXPECT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, 0);
  EXPECT_TRUE(last->killList().empty());
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
}

TEST_F(WaveEnemiesScenario, ALevelWhoseEnemiesNeverComeIsWonWaveByWaveInsteadOfHanging) {
  // The campaign's scene with its level manager's list of enemy templates left empty.
  if (!SceneRegistry::Find("Desert01WithoutEnemyTemplates")) {
    SceneRegistry::Register("Desert01WithoutEnemyTemplates", [](Scene& scene) {
      (*SceneRegistry::Find("Desert01"))(scene);
      std::vector<LevelsManager*> managers;
      scene.FindAll(managers, true);
      for (LevelsManager* manager : managers) manager->targetEnemyTemplates.clear();
    });
  }
  struct Case {
    const char* what;
    const char* scene;
    bool failLoads;
  } cases[] = {{"every load fails", "Desert01", true}, {"no template list", "Desert01WithoutEnemyTemplates", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MConstants::ResetToInitialValues();
    log_.Clear();
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
      Assets::FailLoads(content::EnemyTemplateKey(static_cast<ENEMY_AI>(kind)), c.failLoads);
    }
    Load(c.scene, 1);
    for (ZRWave* wave : waves_) {
      SCOPED_TRACE(wave->name());
      ASSERT_TRUE(RunUntil([&] { return InCoverOf(wave) || MConstants::isGameOver; }, 30));
      EXPECT_TRUE(wave->killList().empty());
    }
    ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 5));
    EXPECT_TRUE(MConstants::isPlayerWin) << "nothing was left to kill";
    EXPECT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, 0);
    EXPECT_EQ(log_.Count("has no enemy to fight"), static_cast<int>(waves_.size()));
  }
}
