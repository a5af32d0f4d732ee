/*
 * Tests the menu scene from the outside: each test loads it, finds nodes by their path, clicks
 * them as a player would, and reads the labels, popups and active scene that result. Player data
 * is sometimes changed directly to set up a case, and the clicks must then act on it. A click that
 * starts a level shows its effect later, so those tests run frames until the new scene is active.
 * The game mode, level number and player data live in globals that outlast a scene change, which
 * is how the choice made in the menu reaches the level.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/SoundsManager.h"
#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/Storage.h"
#include "engine/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Ui.h"
#include "menus/LevelUIController.h"
#include "menus/MainMenuManager.h"
#include "menus/ZRMissionManager.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "services/AdsManager.h"
#include "ContentFixture.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// These are node paths in the built scene, so renaming or moving a node there means changing them
// here as well.
constexpr const char* kTabs = "Canvas/Menus/MainMenu/Tabs/";
constexpr const char* kPlay = "Canvas/Menus/MainMenu/Tabs/CampaignTab/PlayButton";

class MenuScene : public testing_support::ContentTest {
 protected:
  // The date is pinned after the base set-up and before any test loads the scene, so the mission
  // timer starts from a known moment.
  void SetUp() override {
    ContentTest::SetUp();
    host().clock().PinDate(now_);
  }
  void TearDown() override {
    ContentTest::TearDown();
  }
  // Neither the node nor its label is checked, so a wrong path crashes the test instead of failing
  // an expectation.
  std::string Text(const char* path) { return Ui::FindByPath(path)->GetComponent<Label>()->text; }

  DateTime now_{2024, 3, 1, 12, 0, 0};
};

// The menu is loaded without the start-up scene that normally comes first, so the persistent
// holders have to be created on demand and then survive the move into the level.
TEST_F(MenuScene, StartedOnItsOwnMakesItsHoldersAndPlaysTheSelectedLevelFromThePlayButton) {
  host().LoadSceneNow("UIScene");
  ASSERT_TRUE(MainMenuManager::Instance);
  ASSERT_TRUE(PlayerDataController::Instance) << "created from its template before anything read it";
  EXPECT_TRUE(AdsManager::instance);
  Frames(2);
  EXPECT_TRUE(SoundsManager::instance);
  EXPECT_EQ(Text("Canvas/Header/Gold"), "100");
  EXPECT_EQ(KeyValueStore::Instance().GetInt("MissionCountCOMPLETE_LEVELS"), 1);
  EXPECT_FALSE(KeyValueStore::Instance().GetString("Mission_time").empty());

  // The chapter map shows chapter 1 with level 1 as the current one.
  Node* first = Ui::FindByPath(std::string(kTabs) + "CampaignTab/LevelScroll/Viewport/Content/Level1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetComponent<LevelUIController>()->levelState, MENU_LEVEL_STATE::CURRENT);
  EXPECT_EQ(Text("Canvas/Menus/MainMenu/Tabs/CampaignTab/ChapterScroll/Viewport/Content/Chapter1/Text"), "CHAPTER 1");

  // An error logged while the scene loaded fails the test, even if everything on the screen looks
  // right.
  for (const auto& line : log_.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

  // The selection is written straight into the player data; the play button must read it at the
  // click and not use the level shown when the menu opened.
  PlayerDataController::Instance->playerData.currentSelectLevel = 12;
  ASSERT_EQ(Ui::ClickByPath(kPlay), ClickResult::Clicked);
  EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::MODE1);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 12);
  EXPECT_TRUE(Ui::FindByPath("Canvas/Popups/LOADING")->activeInHierarchy());
  // Together with the 3 s limit below, this pins the loading screen to between 2 and 3 s of game
  // time.
  const double clicked = host().clock().time;
  ASSERT_TRUE(RunUntil([&] { return Scenes::ActiveName() == "BeachSide"; }, 3.0)) << "level 12 is in chapter 2";
  EXPECT_GE(host().clock().time - clicked, 2.0);
  EXPECT_TRUE(PlayerDataController::Instance) << "the holder lives on in the level";
}

// Going to the dinosaur tab first guarantees that the campaign tab is hidden, so the next tap has
// to show it and the one after that has to start the level.
TEST_F(MenuScene, ATapOnTheChapterTabStartsTheLevelOnlyWhenItWasTheTabShown) {
  host().LoadSceneNow("UIScene");
  Frames(1);
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/TabBar/Dino"), ClickResult::Clicked);
  EXPECT_TRUE(Ui::FindByPath(std::string(kTabs) + "DinoTab")->activeSelf());
  EXPECT_FALSE(Ui::FindByPath(std::string(kTabs) + "CampaignTab")->activeSelf());
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/TabBar/Campaign"), ClickResult::Clicked);
  EXPECT_TRUE(Ui::FindByPath(std::string(kTabs) + "CampaignTab")->activeSelf());
  EXPECT_FALSE(Ui::FindByPath("Canvas/Popups/LOADING")->activeSelf()) << "the first tap only shows the map";
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/TabBar/Campaign"), ClickResult::Clicked);
  EXPECT_TRUE(Ui::FindByPath("Canvas/Popups/LOADING")->activeSelf());
  // With nothing selected by the test, the level started is the current one, level 1, in the first
  // chapter's scene.
  EXPECT_TRUE(RunUntil([&] { return Scenes::ActiveName() == "Desert01"; }, 3.0));
}

TEST_F(MenuScene, TheHuntingEntryAndTheDinosaurCardsLoadTheirLevelsWithTheFirstPersonPlayer) {
  // The main menu's hunting entry opens the mode menu, whose hunting button loads the mode's hunt.
  host().LoadSceneNow("UIScene");
  Frames(1);
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/Modes/Hunting"), ClickResult::Clicked);
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/ModeSelectMenu/Hunting"), ClickResult::Clicked);
  // The limit of 1 s is shorter than the 2 s loading screen of the campaign's play button, so the
  // hunt has to load without that wait.
  ASSERT_TRUE(RunUntil([&] { return Scenes::ActiveName() == "HuntingEnv_Green"; }, 1.0));
  Frames(2);
  // Looks in whichever scene is active at the call, so it serves both levels. Comparing with the
  // static instance also catches one left over from an earlier scene.
  auto firstPersonPlayer = [this] {
    Node* player = host().ActiveScene().Find("Player");
    return player && player->activeSelf() && player->GetComponent<FirstPersonPlayer>() &&
           player->GetComponent<FirstPersonPlayer>() == FirstPersonPlayer::instance.Get();
  };
  EXPECT_TRUE(firstPersonPlayer());
  EXPECT_NE(Ui::FindByPath("HUD/Briefing/BeginButton"), nullptr);

  // A dinosaur card is locked until ten campaign levels are open: no play, a video instead.
  host().LoadSceneNow("UIScene");
  Frames(1);
  const std::string card = std::string(kTabs) + "DinoTab/Cards/Level_2";
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/TabBar/Dino"), ClickResult::Clicked);
  // The click is refused by the button itself, so the test stays in the menu and can go on to look
  // at the card.
  EXPECT_EQ(Ui::ClickByPath(card + "/PlayButton"), ClickResult::NotInteractable);
  EXPECT_TRUE(Ui::FindByPath(card + "/VideoButton")->activeSelf());
  // Level 1 is the last one open at this point, so 10 - 1 = 9 remain.
  EXPECT_EQ(Text((card + "/LockInfo/LevelsLeft").c_str()), "9 LEVEL LEFT TO UNLOCK");

  // Open, the card plays its level in its environment scene, as a hunt.
  PlayerDataController::Instance->playerData.LastUnlockedLevel_Mode1 = 10;
  // The unlock was written into the data without telling the menu, so the tab is left and opened
  // again before the card is expected to show it.
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/TabBar/Campaign"), ClickResult::Clicked);
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/TabBar/Dino"), ClickResult::Clicked);
  EXPECT_FALSE(Ui::FindByPath(card + "/VideoButton")->activeSelf());
  ASSERT_EQ(Ui::ClickByPath(card + "/PlayButton"), ClickResult::Clicked);
  EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::DINO_MODE);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 2);
  EXPECT_TRUE(Ui::FindByPath("Canvas/Popups/LOADING")->activeInHierarchy());
  ASSERT_TRUE(RunUntil([&] { return Scenes::ActiveName() == "BeachSide"; }, 3.0));
  Frames(2);
  EXPECT_TRUE(firstPersonPlayer());
  EXPECT_EQ(host().ActiveScene().Find("WavePlayerSide"), nullptr) << "no cover rig's side in a hunt";
  // Card 2 must switch on the level node with the same number; activeInHierarchy on its briefing
  // also requires the parents to be on.
  Node* level = host().ActiveScene().Find("LevelsManager/Dino_2");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->activeSelf());
  EXPECT_TRUE(host().ActiveScene().Find("LevelsManager/Dino_2/Briefing")->activeInHierarchy());
  for (const auto& line : log_.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// The results of the clicks are not checked here; what counts is what the device recorded and
// which popups are open.
TEST_F(MenuScene, HeaderLinksShareAndPopupsWorkFromTheirButtons) {
  host().LoadSceneNow("UIScene");
  Frames(1);
  Ui::ClickByPath("Canvas/Header/Share");
  ASSERT_EQ(Device::SharedTexts().size(), 1u);
  EXPECT_EQ(Device::SharedTexts()[0].subject, "Ombrelux");
  EXPECT_EQ(Device::SharedTexts()[0].text, "Free Download Fernhollow from Google Play Store. " + MConstants::RATE_US);
  Ui::ClickByPath("Canvas/Header/RateUs");
  Ui::ClickByPath("Canvas/Header/Youtube");
  Ui::ClickByPath("Canvas/Header/Facebook");
  // Sharing opens no address, so exactly three are expected, in the order of the clicks. The size
  // is asserted first because the lines below index into the list.
  ASSERT_EQ(Device::OpenedUrls().size(), 3u);
  EXPECT_EQ(Device::OpenedUrls()[0], MConstants::RATE_US);
  EXPECT_EQ(Device::OpenedUrls()[1], MainMenuManager::kDefaultVideoChannelUrl);
  EXPECT_EQ(Device::OpenedUrls()[2], MainMenuManager::kDefaultSocialPageUrl);

  Ui::ClickByPath("Canvas/Header/Settings");
  EXPECT_TRUE(Ui::FindByPath("Canvas/Popups/SETTING_MENU")->activeSelf());
  // Back closes an open popup first, and asks about leaving when none is left to close.
  Ui::ClickByPath("Canvas/Header/Back");
  EXPECT_FALSE(Ui::FindByPath("Canvas/Popups/SETTING_MENU")->activeSelf());
  Ui::ClickByPath("Canvas/Header/Back");
  EXPECT_TRUE(Ui::FindByPath("Canvas/Popups/EXIT")->activeSelf()) << "back at the root asks before leaving";
  Ui::ClickByPath("Canvas/Popups/EXIT/Yes");
  // The quit is merely requested, so the test process goes on running.
  EXPECT_TRUE(host().quitRequested());
}

// Follows one goal from progress to payment: ten reports fill it, the badge announces it, and a
// claim pays it a single time.
TEST_F(MenuScene, MissionsPanelListsTheFirstDailySetAndPaysAReachedGoalOnce) {
  host().LoadSceneNow("UIScene");
  Frames(1);
  for (int i = 0; i < 10; ++i) ZRMissionManager::SaveMissionData(MISSIONS::HUNT_ANIMALS);
  // Thirty seconds into a 24-hour set leaves 23:59:30, which the panel shows as 23h 59m with the
  // seconds cut off.
  host().clock().PinDate(now_.AddSeconds(30));
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/MissionsButton"), ClickResult::Clicked);
  Frames(2);
  Node* daily = Ui::FindByPath("Canvas/Menus/MainMenu/MissionsPanel/DailyList");
  ASSERT_EQ(daily->childCount(), 3u);
  EXPECT_EQ(Text("Canvas/Menus/MainMenu/MissionsButton/Badge"), "1");
  EXPECT_EQ(Text("Canvas/Menus/MainMenu/MissionsPanel/TimeLeft"), "23h 59m");
  // The row's path is taken from the node itself, so the test does not rely on how the list names
  // its rows.
  const std::string row = daily->child(0)->Path();
  EXPECT_EQ(Ui::FindByPath(row + "/Count")->GetComponent<Label>()->text, "10/10");
  ASSERT_EQ(Ui::ClickByPath(row + "/Claim"), ClickResult::Clicked);
  // The gold is in the data as soon as the click returns: the starting 100 plus a reward of 500.
  EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, 600);
  // The claim button must be locked straight after the payment, with no frame in between in which
  // a second tap could pay again.
  EXPECT_EQ(Ui::ClickByPath(row + "/Claim"), ClickResult::NotInteractable);
  EXPECT_EQ(PlayerDataController::Instance->playerData.PlayerGold, 600);
  EXPECT_EQ(Text("Canvas/Menus/MainMenu/MissionsButton/Badge"), "!");
  // The header label runs behind the data while it counts up, so it is read after a wait.
  Seconds(1.6);
  EXPECT_EQ(Text("Canvas/Header/Gold"), "600") << "the header counted up to the new gold";
}

}  // namespace
