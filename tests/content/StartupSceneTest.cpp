/*
 * Plays the start-up scene up to the first campaign level and checks the player data holder it
 * creates. The holder is reached through a static Instance that must survive the scene change and
 * stay unique. The last test leaves the start-up scene out and makes the holder from its template
 * instead.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/StartupScene.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/SoundsManager.h"
#include "engine/Assets.h"
#include "engine/Storage.h"
#include "ContentFixture.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class StartupScene : public testing_support::ContentTest {
 protected:
};

TEST_F(StartupScene, OpensTheFirstCampaignLevelWithTheHoldersKeptAcrossTheLoad) {
  host().LoadSceneNow(content::kStartupScene);
  EXPECT_EQ(host().ActiveScene().buildIndex(), 0);
  ASSERT_TRUE(PlayerDataController::Instance);
  // The save file must exist as soon as the scene is loaded, before the test runs a frame.
  EXPECT_TRUE(Storage::Exists(PlayerDataController::SaveFilePath()));

  // Together with the next check this brackets the wait: the level may not open before 6 seconds
  // on the clock, and the run gives up after 6.5.
  EXPECT_TRUE(RunUntil([&] { return host().ActiveScene().name() == "Desert01"; }, 6.5));
  EXPECT_GE(host().clock().time, 6.0);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 1);
  ASSERT_TRUE(PlayerDataController::Instance) << "the holder lives on in the level";
  ASSERT_TRUE(SoundsManager::instance);
  // Playing a sound after the load exercises the kept SoundsManager; the error count below covers
  // the whole test, this call included.
  SoundsManager::instance->PlayButtonClickSound();
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(StartupScene, LevelDetailsCoverEveryCampaignLevelInChaptersOfTen) {
  host().LoadSceneNow(content::kStartupScene);
  const PlayerDataController& holder = *PlayerDataController::Instance;
  ASSERT_EQ(holder.levelDetails.size(), static_cast<size_t>(MConstants::MAX_LEVELS));
  // The samples sit on chapter edges: level 10 is the last of the first chapter and 11 the first
  // of the second. Level 60 is BeachSide again, so environments repeat.
  const std::pair<int, LEVEL_ENV> samples[] = {{1, LEVEL_ENV::Desert01},      {10, LEVEL_ENV::Desert01},
                                               {11, LEVEL_ENV::BeachSide},    {25, LEVEL_ENV::City},
                                               {40, LEVEL_ENV::OilExtraction}, {60, LEVEL_ENV::BeachSide}};
  for (auto [level, env] : samples) EXPECT_EQ(holder.LevelDetails(level)->levelEnv, env) << level;
  // Level 30 closes its chapter and has the boss; 31 opens the next one and has none.
  EXPECT_TRUE(holder.LevelDetails(30)->isBossLevel);
  EXPECT_FALSE(holder.LevelDetails(31)->isBossLevel);
  EXPECT_EQ(holder.ListOfAnimalSprites.size(), 15u);
  const auto& record = holder.playerData;
  EXPECT_EQ(record.StarsList->size(), 20u);
  EXPECT_TRUE((*record.gunsList)[0].isSelected);
  EXPECT_FALSE((*record.gunsList)[1].isLocked) << "the starting secondary gun is free";
}

TEST_F(StartupScene, TheHolderTemplateFillsInForAMissingHolderAndStaysIdleBesideOne) {
  SceneRegistry::Register("HolderlessScene", [](Scene&) {});  // the menu scene makes its own holder
  host().LoadSceneNow("HolderlessScene");
  // Without this check a holder left from elsewhere would make the copy below stay idle.
  ASSERT_FALSE(PlayerDataController::Instance);
  Node* templ = Assets::Template(content::kPlayerDataTemplate);
  ASSERT_NE(templ, nullptr);
  Node* copy = Instantiate(*templ);
  ASSERT_TRUE(PlayerDataController::Instance);
  EXPECT_EQ(&PlayerDataController::Instance->node(), copy);
  EXPECT_EQ(PlayerDataController::Instance->defaultPlayerDataObject.Get(), copy) << "points at the copy";
  EXPECT_EQ(PlayerDataController::Instance->playerData.gunsList->size(), 7u);

  // A second copy must leave Instance on the first one and report that it is not the holder.
  Node* second = Instantiate(*templ);
  EXPECT_EQ(&PlayerDataController::Instance->node(), copy);
  EXPECT_FALSE(second->GetComponent<PlayerDataController>()->IsHolder());
}

}  // namespace
