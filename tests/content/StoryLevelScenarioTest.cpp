// The campaign's story level played on its real scene: a gazelle grazes its way down the side of the
// lanes to the gang's truck; a player too slow to win before it gets there sees the cut-scene, in which
// the gang takes it, and loses the level; a win that comes while the cut-scene plays stays a win.
#include <gtest/gtest.h>

#include "content/CampaignSetPieces.h"
#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Ui.h"
#include "levels/GameOverMenuManager.h"
#include "levels/ZRStoryController.h"
#include "InLevelFixture.h"

using namespace engine;

namespace {

class StoryLevel : public testing_support::InLevelTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    Play(content::kStoryLevel);
    story_ = level_->zRStoryController.Get();
    ASSERT_NE(story_, nullptr);
    Node* animal = level_->node().Find("StoryAnimal");
    ASSERT_NE(animal, nullptr);
    animal_ = animal->GetComponent<AnimalController>();
    ASSERT_NE(animal_, nullptr);
  }
  bool StoryPlaying() const { return story_->storyCamera->activeSelf(); }
  bool GameplayCameraOn() const { return side_->playerCamera->enabled(); }
  bool ControlsShown() const { return side_->inputControls->activeSelf(); }
  // Every wave but the last is fought as the player reaches its cover; then he waits in the last
  // cover, alive, until the story plays and the gang has the animal.
  void WaitInTheLastCoverUntilTheAnimalIsTaken() {
    for (ZRWave* wave : waves_) {
      ASSERT_TRUE(RunUntil([&] { return InCoverOf(wave); }, 30));
      if (wave == waves_.back()) break;
      Clear(wave);
    }
    ASSERT_TRUE(RunUntil([&] {
      KeepPlayerAlive();
      return story_->enemyObject->activeSelf();
    }, 120));
    ASSERT_FALSE(MConstants::isGameOver);
  }

  ZRStoryController* story_ = nullptr;
  AnimalController* animal_ = nullptr;
};

}  // namespace

TEST_F(StoryLevel, ThePlayerWhoIsTooSlowSeesTheAnimalTakenAndLosesTheLevel) {
  const float started = Time::time();
  ASSERT_TRUE(RunUntil([&] {
    KeepPlayerAlive();
    return StoryPlaying();
  }, 120));
  EXPECT_GT(Time::time() - started, 45) << "a player who fights on wins first";
  EXPECT_EQ(story_->targetObject.Get(), animal_);
  EXPECT_TRUE(animal_->isPausedForceFully);
  EXPECT_FALSE(GameplayCameraOn());
  EXPECT_TRUE(story_->storyObject->activeSelf());
  EXPECT_FALSE(MConstants::isGameOver);

  ASSERT_TRUE(RunUntil([&] { return story_->enemyObject->activeSelf(); }, 5));
  EXPECT_FALSE(animal_->node().activeSelf()) << "the gang has the animal";
  ASSERT_TRUE(RunUntil([&] { return MConstants::isGameOver; }, 5));
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_EQ(MConstants::LevelFailReason, ZRStoryController::kFailReason);
  EXPECT_FALSE(StoryPlaying());
  EXPECT_TRUE(GameplayCameraOn());
  EXPECT_TRUE(ControlsShown());

  Node* failPanel = Ui::FindByPath("HUD/GameOverMenu/Body/FailUI");
  ASSERT_TRUE(RunUntil([&] { return failPanel->activeInHierarchy(); }, 3)) << "the level-end menu of a loss";
}

TEST_F(StoryLevel, AStrikeThatWinsJustBeforeTheCutSceneEndsStaysAWinAndItsEndScreensKeepTheScreen) {
  WaitInTheLastCoverUntilTheAnimalIsTaken();
  // An air strike called during the cut-scene (its button stays on screen) hides the controls, and
  // its missiles fell the last wave half a second before the story's end.
  side_->ShowHideControls(false);
  Seconds(2.1);
  ASSERT_TRUE(StoryPlaying());
  Clear(waves_.back());
  ASSERT_TRUE(MConstants::isGameOver);
  ASSERT_TRUE(MConstants::isPlayerWin);
  ASSERT_TRUE(RunUntil([&] { return !StoryPlaying(); }, 2));
  EXPECT_TRUE(MConstants::isPlayerWin) << "the story's end does not turn the win into a loss";
  EXPECT_NE(MConstants::LevelFailReason, ZRStoryController::kFailReason);
  EXPECT_FALSE(GameplayCameraOn());
  EXPECT_FALSE(ControlsShown()) << "the level is over: the story gives back no controls";

  Node* rewardPanel = Ui::FindByPath("HUD/RewardMenu");
  ASSERT_TRUE(RunUntil([&] { return rewardPanel->activeSelf(); }, 2)) << "the win's reward panel";
  EXPECT_FALSE(HudMenuManager::instance->gameOverMenu->activeSelf());
  Node* winPanel = Ui::FindByPath("HUD/GameOverMenu/Body/WinUI");
  ASSERT_TRUE(RunUntil([&] { return winPanel->activeInHierarchy(); }, 10)) << "then the level-end menu of a win";
  EXPECT_FALSE(GameplayCameraOn());
}

TEST_F(StoryLevel, APlayerKilledDuringTheCutSceneLosesByHisDeathAndARevivePlaysOn) {
  WaitInTheLastCoverUntilTheAnimalIsTaken();
  side_->TakeDamage(side_->maxHealth);
  ASSERT_TRUE(MConstants::isGameOver);
  Node* failPanel = Ui::FindByPath("HUD/GameOverMenu/Body/FailUI");
  ASSERT_TRUE(RunUntil([&] { return failPanel->activeInHierarchy(); }, 3));
  ASSERT_TRUE(RunUntil([&] { return !StoryPlaying(); }, 5));
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_NE(MConstants::LevelFailReason, ZRStoryController::kFailReason) << "the player's death ended the level";
  EXPECT_FALSE(GameplayCameraOn()) << "the level-end menu keeps the screen";
  EXPECT_TRUE(failPanel->activeInHierarchy());
  EXPECT_FALSE(HudMenuManager::instance->HasPendingCall("GameFail")) << "one end";

  // The revive video brings play back with the gameplay view.
  ASSERT_TRUE(RunUntil([&] { return !kit().showingFullscreen(); }, 5)) << "the level end's interstitial is over";
  ASSERT_EQ(Ui::ClickByPath("HUD/GameOverMenu/Body/FailUI/ReviveButton"), ClickResult::Clicked);
  ASSERT_EQ(Ui::ClickByPath("HUD/ReviveMenu/AcceptButton"), ClickResult::Clicked);
  ASSERT_TRUE(RunUntil([] { return !MConstants::isGameOver; }, 10));
  EXPECT_TRUE(GameplayCameraOn());
  EXPECT_TRUE(ControlsShown());
  EXPECT_FLOAT_EQ(side_->currentHealth, side_->maxHealth);
}
