/*
 * Loads the campaign's scenes and checks what stands ready in them: the current level, the player
 * at that level's spawn point, the moment play starts and the pool of effects. A test that needs a
 * certain level sets MConstants::CurrentLevelNumber before the load, since loading picks the level
 * from it and may replace the number. The pool is used only after one more frame, in which it
 * makes its copies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/MConstants.h"
#include "core/ObjectPool.h"
#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/Storage.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "ContentFixture.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class CampaignScenes : public testing_support::ContentTest {
 protected:
  Node* Rig() { return host().ActiveScene().Find("Player"); }
  Vec3 SpawnOf(int level) {
    // Searches the scene that is active at the call and uses the result unchecked, so it must be
    // called after the load and with a level that this scene holds.
    return host().ActiveScene().Find("LevelsManager/Level_" + std::to_string(level) + "/PlayerSpawnPoint")
        ->transform.position();
  }
};

TEST_F(CampaignScenes, FromTheStartUpTheFirstLevelStartsPlayOneSecondInWithThePlayerAtItsSpawnPoint) {
  host().LoadSceneNow(content::kStartupScene);
  ASSERT_TRUE(RunUntil([&] { return host().ActiveScene().name() == "Desert01"; }, 6.5));
  const double loaded = host().clock().time;
  ASSERT_TRUE(LevelsManager::instance);
  EXPECT_EQ(LevelsManager::instance->currentLevel->name(), "Level_1");
  ASSERT_NE(Rig(), nullptr);
  EXPECT_TRUE(Rig()->activeSelf());
  EXPECT_EQ(Rig()->transform.position(), SpawnOf(1));
  EXPECT_EQ(LevelsManager::instance->player.Get(), Rig());
  EXPECT_FALSE(MConstants::isGameStarted);

  ASSERT_TRUE(RunUntil([] { return MConstants::isGameStarted; }, 1.5));
  // The second is counted from when the wait above first saw Desert01, with a tolerance of two
  // frames at 60 per second, about 0.033 s.
  EXPECT_NEAR(host().clock().time - loaded, 1.0, 2.0 / 60);
  EXPECT_EQ(host().clock().timeScale, 1.0);
  EXPECT_FALSE(host().ActiveScene().Find("HUD/TempLoading")->activeSelf()) << "the overlay goes when play starts";
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(CampaignScenes, EachEnvironmentHoldsTheLevelsItsDetailsSendThereAndAPoolOfTheImpactEffects) {
  // Each level number belongs to the scene beside it. With a level from elsewhere the scene would
  // play one of its own instead, and the name check below would fail.
  const std::pair<const char*, int> cases[] = {{"Desert01", 45}, {"BeachSide", 11}, {"City", 27}, {"OilExtraction", 40}};
  for (auto [sceneName, level] : cases) {
    MConstants::CurrentLevelNumber = level;
    host().LoadSceneNow(sceneName);
    ASSERT_TRUE(HudMenuManager::instance) << sceneName;
    ASSERT_TRUE(PlayerDataController::Instance) << "the HUD created the missing holder";
    ASSERT_TRUE(LevelsManager::instance->currentLevel) << sceneName;
    EXPECT_EQ(LevelsManager::instance->currentLevel->name(), "Level_" + std::to_string(level));
    EXPECT_EQ(PlayerDataController::Instance->LevelDetails(level)->levelEnv,
              static_cast<LEVEL_ENV>(std::string_view(sceneName) == "Desert01"    ? 0
                                     : std::string_view(sceneName) == "BeachSide" ? 1
                                     : std::string_view(sceneName) == "City"      ? 2
                                                                                   : 3));
    EXPECT_EQ(Rig()->transform.position(), SpawnOf(level));
    Frames(1);
    ASSERT_TRUE(ObjectPool::instance);
    for (const char* effect : {"BulletHitWater", "BulletHitMetal", "PlayerBloodFX", "BulletHitGround", "Impact_Water",
                               "FallDownParticle"}) {
      Node* copy = ObjectPool::instance->GetObjectForType(effect, true);
      ASSERT_NE(copy, nullptr) << effect;
      // Given back at once, so the check leaves the pool as full as it found it.
      ObjectPool::instance->PoolObject(copy);
    }
  }
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(CampaignScenes, ALevelOfAnotherEnvironmentPlaysOneOfTheScenesOwnLevels) {
  MConstants::CurrentLevelNumber = 15;  // a BeachSide level
  host().LoadSceneNow("Desert01");
  // Read back after the load, which has replaced the 15. Which level is played is not fixed, so
  // the test accepts the scene's ranges, 2 to 10 and 41 to 50; level 1 is not among them.
  const int played = MConstants::CurrentLevelNumber;
  EXPECT_TRUE((played >= 2 && played <= 10) || (played >= 41 && played <= 50)) << played;
  EXPECT_EQ(LevelsManager::instance->currentLevel->name(), "Level_" + std::to_string(played));
  EXPECT_EQ(Rig()->transform.position(), SpawnOf(played));
  EXPECT_TRUE(log_.Contains("has no level 15"));
}

TEST_F(CampaignScenes, EveryPooledEffectIsHandedToOneUserAtATimeAfterItsOwnTimerHasRun) {
  MConstants::CurrentLevelNumber = 1;
  host().LoadSceneNow("Desert01");
  Frames(1);  // the pool makes its copies
  ObjectPool* pool = ObjectPool::instance.Get();
  ASSERT_NE(pool, nullptr);
  // A copy listed twice could be handed to two users at once, so each one must appear exactly once
  // in its type's list.
  auto expectEachCopyListedOnce = [&] {
    for (size_t i = 0; i < pool->pooledObjects.size(); ++i) {
      const auto& list = pool->pooledObjects[i];
      for (const auto& copy : list) {
        EXPECT_EQ(std::count(list.begin(), list.end(), copy), 1) << pool->objectTemplates[i]->name;
      }
    }
  };
  // The copies' own give-back timers, started when they were made, fall due while they sit in the pool.
  Seconds(2);
  expectEachCopyListedOnce();
  for (size_t i = 0; i < pool->objectTemplates.size(); ++i) {
    // The count complements the check above: a timer that fell due in the pool must neither add a
    // copy nor take one out.
    EXPECT_EQ(pool->pooledObjects[i].size(), static_cast<size_t>(pool->amountToBuffer[i])) << pool->objectTemplates[i]->name;
  }

  // Every impact effect in use at once: each is a different object.
  std::vector<Node*> handedOut;
  // With true as the second argument the pool returns null when its copies run out instead of
  // making more, which ends the loop after the five it holds.
  while (Node* copy = pool->GetObjectForType("BulletHitMetal", true)) {
    ASSERT_EQ(std::count(handedOut.begin(), handedOut.end(), copy), 0) << "one copy for two users";
    handedOut.push_back(copy);
  }
  EXPECT_EQ(handedOut.size(), 5u);
  // One given back early by its user is not given back a second time by its timer.
  pool->PoolObject(handedOut.front());
  // Long enough for the timer of the returned copy to fall due while it is back in the pool; a
  // second return would list it twice.
  Seconds(1.5);
  expectEachCopyListedOnce();
}

}  // namespace
