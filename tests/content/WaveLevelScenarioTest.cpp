/*
 * Plays a level of two waves through to its end, once as a win and once as a loss. The player
 * walks from the spawn point to the first wave's cover, that wave's targets are killed, and the
 * walk goes on to the next cover. After the end both tests send one more hit at the player and let
 * 1.1 seconds pass, to show that the first result stands and that no second end is waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/CampaignScenes.h"
#include "content/PlayerRigTemplate.h"
#include "core/MConstants.h"
#include "enemies/CreateEnemy.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "levels/WaveFixture.h"  // the static target that stands in for the enemies
#include "StandInEnemies.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::TargetDummy;

namespace {

class WaveLevel : public testing_support::StandInWaveTest {
 protected:
  WaveLevel() : StandInWaveTest(false) {}

  Vec3 Player() const { return walker_->transform().position(); }
  // The key is "KillCount" joined to the kind's name, so the win is checked against the stored
  // counters and not against a member of the level.
  int KillCount(ENEMY_AI kind) {
    return KeyValueStore::Instance().GetInt("KillCount" + std::string(EnemyKindName(kind)));
  }
};

}  // namespace

TEST_F(WaveLevel, TwoWavesAreWalkedFoughtAndWonOnce) {
  EXPECT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, 4) << "every loaded enemy registers";
  EXPECT_EQ(side_->totalWaves, 2);
  const Vec3 spawn = LevelsManager::instance->currentLevel->playerSpwanPoint->transform.position();
  EXPECT_LT(Vec3::Distance(Player(), spawn), 0.5f);

  for (size_t i = 0; i < waves_.size(); ++i) {
    SCOPED_TRACE(i);
    ZRWave* wave = waves_[i];
    ASSERT_TRUE(RunUntil([&] { return InCoverOf(wave); }, 20)) << "the player walks to the wave's cover";
    const Vec3 cover = wave->zrCover->playerPoint->transform.position();
    // The height is set to zero on both sides, so the distance is measured along the ground alone.
    EXPECT_LT(Vec3::Distance({Player().x, 0, Player().z}, {cover.x, 0, cover.z}), 1.0f);
    EXPECT_EQ(side_->currentWaves, static_cast<int>(i) + 1);
    for (TargetDummy* enemy : enemies_[wave]) {
      EXPECT_TRUE(enemy->node().activeSelf());
      EXPECT_EQ(enemy->alerts, 1);
    }
    // This has to stand before the kills: in the second wave, the last kill ends the level.
    EXPECT_FALSE(MConstants::isGameOver);
    for (TargetDummy* enemy : enemies_[wave]) enemy->Kill();
    const WaveDetailsMap& details = wave->details();
    for (const auto& [kind, counts] : details) EXPECT_EQ(counts.totalEnemiesKilled, counts.totalEnemiesToKill) << kind;
  }
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
  // Four kinds with one kill each account for the four enemies registered at the start.
  for (ENEMY_AI kind : {ENEMY_AI::GANSTER1, ENEMY_AI::GANSTER2, ENEMY_AI::GANSTER3, ENEMY_AI::BOSS_GANGSTER1}) {
    EXPECT_EQ(KillCount(kind), 1) << EnemyKindName(kind);
  }
  side_->TakeDamage(500);  // a late hit after the win
  Seconds(1.1);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_TRUE(HudMenuManager::instance->rewardMenu->activeSelf()) << "a win opens the level-end menu";
  EXPECT_FALSE(HudMenuManager::instance->HasPendingCall("GameFail")) << "one end";
}

TEST_F(WaveLevel, EnemyFireOnThePlayerLosesTheLevelOnceAtZeroHealth) {
  ASSERT_TRUE(RunUntil([&] { return InCoverOf(waves_[0]); }, 20));
  Node& body = walker_->node();
  RayHit hit;
  hit.node = &body;
  hit.point = body.transform.position() + Vec3{0, 1, 0};
  hit.normal = {0, 0, -1};
  // Three hits of 30 leave 10. The fourth is larger than what is left, and health stops at 0
  // instead of going to -20.
  for (int shot = 0; shot < 3; ++shot) side_->SpawnParticle(hit, 30);
  EXPECT_FLOAT_EQ(side_->currentHealth, 10);
  EXPECT_FALSE(MConstants::isGameOver);
  side_->SpawnParticle(hit, 30);
  EXPECT_FLOAT_EQ(side_->currentHealth, 0);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);

  for (ZRWave* wave : waves_) {
    for (TargetDummy* enemy : enemies_[wave]) enemy->Kill();  // late kills never turn it into a win
  }
  // A fifth hit lands on a player already at zero health; it must not schedule another GameFail.
  side_->SpawnParticle(hit, 30);
  Seconds(1.1);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_TRUE(HudMenuManager::instance->gameOverMenu->activeSelf());
  EXPECT_FALSE(HudMenuManager::instance->HasPendingCall("GameFail")) << "one end";
}
