/*
 * Drives the main menu manager through its public calls and checks which menus and popups are
 * visible, what the back stack holds and which scenes get built. Start puts the player-data holder
 * in place before the manager, because enabling the manager applies the record. Scene loads go
 * into a static list in the fixture, so a test can tell a load that has not happened yet from one
 * that happened twice. Two small components defined here stand in for scene code that the manager
 * reaches only through nodes and hooks.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/Clock.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Label.h"
#include "menus/ZRMissionManager.h"
#include "services/AdsManager.h"

using engine::Node;
using testing_support::MenuTest;

namespace {

// Stands in for the mode-loading overlay: counts the back action's calls.
class LoadingOverlayProbe : public engine::Component {
  ENGINE_COMPONENT(LoadingOverlayProbe)
 public:
  int calls = 0;
  void handleBack() { ++calls; }
  // The manager is given only the overlay's node and cannot know this type, so the call has to
  // find the method by its registered name. Changing the string would leave calls at 0.
  static void RegisterMethods(engine::MethodTable& m) { m.Add("handleBack", &LoadingOverlayProbe::handleBack); }
};

// A popup whose own hooks open another popup, as scene code may.
class PopupChain : public engine::Component {
  ENGINE_COMPONENT(PopupChain)
 public:
  SubMenuNames onDisable = SubMenuNames::SETTING_MENU;
  SubMenuNames onEnable = SubMenuNames::SETTING_MENU;
  bool openOnDisable = false;
  bool openOnEnable = false;
  void OnDisable() override {
    // The instance is checked because a hook can also run while the scene is being torn down, when
    // the manager may be gone.
    if (openOnDisable && MainMenuManager::Instance) {
      // Cleared before the call, since showSubMenu switches popups on and off and could enter this
      // hook again. Each arming therefore fires once.
      openOnDisable = false;
      MainMenuManager::Instance->showSubMenu(onDisable);
    }
  }
  void OnEnable() override {
    if (openOnEnable && MainMenuManager::Instance) {
      openOnEnable = false;
      MainMenuManager::Instance->showSubMenu(onEnable);
    }
  }
};

class MainMenu : public MenuTest {
 protected:
  MainMenuManager& Start() {
    MakeHolder();
    MainMenuManager& menu = MakeManager();
    Frames(1);
    return menu;
  }
};

// The stack keeps repeated menus: main, levels, guns, levels makes four entries. Three backs pop
// down to the main menu, and the fourth opens the exit popup because the last entry is never
// popped.
TEST_F(MainMenu, BackWalksTheStackDownToTheExitPopup) {
  MainMenuManager& menu = Start();
  menu.showMenu(MenuNames::LEVEL_SELECTION);
  menu.showMenu(MenuNames::GUN_MENU);
  menu.showMenu(MenuNames::LEVEL_SELECTION);
  ASSERT_EQ(menu.menusStack.size(), 4u);

  const std::vector<std::vector<std::string>> afterEachBack = {
      {"GUN_MENU"}, {"LEVEL_SELECTION"}, {"MAIN_MENU"}, {"MAIN_MENU", "EXIT"}};
  for (const auto& expected : afterEachBack) {
    menu.handleBackMenu();
    EXPECT_EQ(Visible(menu), expected);
  }
  EXPECT_EQ(menu.currentMenuName, MenuNames::MAIN_MENU);
  EXPECT_EQ(menu.menusStack.size(), 1u);
  EXPECT_TRUE(menu.isSubMenuVisible);
  EXPECT_EQ(menu.currentSubMenu, SubMenuNames::EXIT);

  menu.handleBackMenu();
  EXPECT_EQ(Visible(menu), std::vector<std::string>{"MAIN_MENU"}) << "back closes the exit popup again";
}

// An open popup takes the back action for itself, so the stack keeps both entries and the gun menu
// stays.
TEST_F(MainMenu, BackWithAPopupOpenOnlyClosesThePopup) {
  MainMenuManager& menu = Start();
  menu.showMenu(MenuNames::GUN_MENU);
  menu.openSettings();
  menu.handleBackMenu();
  EXPECT_EQ(Visible(menu), std::vector<std::string>{"GUN_MENU"});
  EXPECT_EQ(menu.menusStack.size(), 2u);
  EXPECT_FALSE(menu.isSubMenuVisible);
}

TEST_F(MainMenu, TheAdsFacadeOpensTheNoVideoPopupOnlyWhileTheMenuExists) {
  auto* ads = Make("AdsManager")->AddComponent<AdsManager>();
  ads->NoRewardedAdAvailable();  // no menu scene yet: nothing to open
  MainMenuManager& menu = Start();
  // The return value 1 is the number of methods called, which shows that the facade can also be
  // reached by name, as a scene event would do it.
  EXPECT_EQ(ads->node().CallMethod("NoRewardedAdAvailable"), 1);
  EXPECT_EQ(Visible(menu), (std::vector<std::string>{"MAIN_MENU", "NO_VIDEO_POPUP"}));
  EXPECT_EQ(menu.currentSubMenu, SubMenuNames::NO_VIDEO_POPUP);
}

// The stack is main, modes, levels. The first back lands on the mode menu and calls the overlay;
// the second leaves the mode menu and must not.
TEST_F(MainMenu, BackToTheModeMenuShowsTheModeLoadingOverlay) {
  MainMenuManager& menu = Start();
  auto* overlay = Make("CustomLoading")->AddComponent<LoadingOverlayProbe>();
  menu.customloading = &overlay->node();
  menu.ShowMaps();
  menu.ShowLevelScreen();
  menu.handleBackMenu();
  EXPECT_EQ(overlay->calls, 1);
  EXPECT_EQ(Visible(menu), std::vector<std::string>{"MODE_SELCT_MENU"});
  menu.handleBackMenu();
  EXPECT_EQ(overlay->calls, 1) << "only a return to the mode menu shows it";
}

TEST_F(MainMenu, BackUnlocksTheSurvivalOverlayPastLevelSeven) {
  MainMenuManager& menu = Start();
  Node* lock = Make("SurvivalLock");
  menu.survivalLockOverlay = lock;
  record().LastUnlockedLevel_Mode1 = 7;
  // Each back refreshes the lock, even when it only opens or closes the exit popup as these two
  // do. Level 7 is still locked and 8 is the first that unlocks.
  menu.handleBackMenu();
  EXPECT_TRUE(lock->activeSelf());
  record().LastUnlockedLevel_Mode1 = 8;
  menu.handleBackMenu();
  EXPECT_FALSE(lock->activeSelf());
}

TEST_F(MainMenu, ExactlyOnePopupStaysVisibleWhenPopupHooksOpenOthers) {
  MainMenuManager& menu = Start();
  Node* settings = menu.subMenusList[0].Get();
  auto* chain = settings->AddComponent<PopupChain>();

  // Hiding the settings popup (index 0) opens the store popup while the loop is still hiding the rest.
  menu.openSettings();
  // Armed only after the popup is open, so that the hook fires while showSubMenu is hiding it.
  chain->openOnDisable = true;
  chain->onDisable = SubMenuNames::STOREPANEL;
  // The request made from inside the hook wins: the free gold popup that was asked for first must
  // not appear on top of the store or replace it as the current one.
  menu.showSubMenu(SubMenuNames::FREE_GOLD_POPUP);
  EXPECT_EQ(Visible(menu), (std::vector<std::string>{"MAIN_MENU", "STOREPANEL"}));
  EXPECT_EQ(menu.currentSubMenu, SubMenuNames::STOREPANEL);

  // Showing the settings popup opens the loading popup from its own enable hook.
  chain->openOnEnable = true;
  chain->onEnable = SubMenuNames::LOADING;
  // The settings popup is hidden again from within its own enable hook, so the outer call must not
  // record it as the current popup once the hook returns.
  menu.openSettings();
  EXPECT_EQ(Visible(menu), (std::vector<std::string>{"MAIN_MENU", "LOADING"}));
  EXPECT_EQ(menu.currentSubMenu, SubMenuNames::LOADING);

  // Closing a popup whose hook opens another leaves that one open and known.
  menu.openSettings();
  chain->openOnDisable = true;
  chain->onDisable = SubMenuNames::EXIT;
  menu.CloseSubMenu();
  EXPECT_EQ(Visible(menu), (std::vector<std::string>{"MAIN_MENU", "EXIT"}));
  // The close must not clear the flag after the hook has opened the exit popup, or the next back
  // would treat that popup as absent.
  EXPECT_TRUE(menu.isSubMenuVisible);
  menu.handleBackMenu();
  EXPECT_EQ(Visible(menu), std::vector<std::string>{"MAIN_MENU"});
}

TEST_F(MainMenu, IndicesOutsideTheScenesListsAreLoggedAndChangeNothing) {
  MainMenuManager& menu = Start();
  // Creating the manager may log errors of its own, so the log is emptied to make the count of 3
  // mean one for each bad call.
  log_.Clear();
  menu.showMenu(static_cast<MenuNames>(7));
  menu.showSubMenu(static_cast<SubMenuNames>(40));
  menu.OnTabSelected(9);
  EXPECT_EQ(Visible(menu), std::vector<std::string>{"MAIN_MENU"});
  EXPECT_EQ(menu.menusStack.size(), 1u);
  EXPECT_EQ(log_.CountLevel(engine::LogLevel::Error), 3);
}

// indexCount holds how often tab 0 was chosen in a row, and creation counts as the first. Choosing
// tab 1 starts it over; without that, the next choice of tab 0 would already open the loading
// popup.
TEST_F(MainMenu, TheChapterTabPlaysOnItsSecondSelectionInARow) {
  MainMenuManager& menu = Start();
  EXPECT_EQ(menu.indexCount, 1) << "creation selected tab 0";
  menu.OnTabSelected(1);
  EXPECT_FALSE(menu.MainTabsList[0]->activeSelf());
  EXPECT_TRUE(menu.MainTabsList[1]->activeSelf());
  menu.OnTabSelected(0);
  EXPECT_FALSE(menu.isSubMenuVisible);
  menu.OnTabSelected(0);
  EXPECT_TRUE(menu.subMenusList[static_cast<int>(SubMenuNames::LOADING)]->activeSelf());
}

// The level decides the scene: (12 - 1) / 10 gives environment 1, which is BeachSide. The mode
// left over from before is replaced by MODE1.
TEST_F(MainMenu, PlayStartsTheSelectedLevelsSceneTwoSecondsLaterAndOnlyOnce) {
  MainMenuManager& menu = Start();
  record().currentSelectLevel = 12;
  MConstants::CurrentGameMode = MConstants::GAME_MODES::DINO_MODE;
  menu.OnPlayButton();
  menu.OnPlayButton();
  menu.OnTabSelected(0);  // a second way in while loading
  EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::MODE1);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 12);
  EXPECT_EQ(Visible(menu), (std::vector<std::string>{"MAIN_MENU", "LOADING"}));
  Seconds(1.9);
  EXPECT_TRUE(Loads().empty());
  Seconds(0.3);
  EXPECT_TRUE(RunUntil([&] { return !Loads().empty(); }, 1.0));
  // One more second after the first load gives a second load, queued by the repeated calls, time
  // to show up in the list.
  Seconds(1);
  EXPECT_EQ(Loads(), std::vector<std::string>{"BeachSide"}) << "level 12 plays in the second chapter's scene";
}

TEST_F(MainMenu, PlayWithoutLevelDataForTheSelectedLevelStaysOnTheMenu) {
  MainMenuManager& menu = Start();
  // The holder has levels 1 to 60, so these are zero, a negative number and the first one past the
  // end.
  for (int level : {0, -3, 61}) {
    record().currentSelectLevel = level;
    menu.OnPlayButton();
    EXPECT_FALSE(menu.isSubMenuVisible) << level;
  }
  // Longer than the two-second start delay, so a load that was queued in spite of the missing data
  // would be seen.
  Seconds(3);
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(log_.Contains("no level details for campaign level 61"));
}

TEST_F(MainMenu, SurvivalLoadsItsSceneAtOnce) {
  MainMenuManager& menu = Start();
  menu.StartSurvivalMode();
  EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::SURVIVAL_MODE);
  EXPECT_TRUE(menu.subMenusList[static_cast<int>(SubMenuNames::LOADING)]->activeSelf());
  // The short limit separates this path from the campaign's, which waits two seconds.
  EXPECT_TRUE(RunUntil([&] { return !Loads().empty(); }, 0.2));
  EXPECT_EQ(Loads(), std::vector<std::string>{"Survival"});
}

TEST_F(MainMenu, HuntingModesOpenTheirEnvironmentScene) {
  const std::pair<MConstants::GAME_MODES, const char*> cases[] = {
      {MConstants::GAME_MODES::MODE1, "HuntingEnv_Green"},
      {MConstants::GAME_MODES::MODE2_Yelling, "DeadLand"},
      {MConstants::GAME_MODES::MODE3_Savanna, "Island"},
      {MConstants::GAME_MODES::SURVIVAL_MODE, "Survival"},
      {MConstants::GAME_MODES::EXPERT_MODE, "HuntingEnv_Green"},  // the chosen environment, the first one
      {MConstants::GAME_MODES::DINO_MODE, nullptr},  // the dinosaur cards load their own scenes
  };
  for (auto [mode, scene] : cases) {
    // The old host goes first, so that its manager and holder are gone before the new ones are
    // made. Loads() is static and outlives the host, so it is cleared by hand.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    Loads().clear();
    MainMenuManager& menu = Start();
    // Set after the menu has started, right before the call that reads it.
    MConstants::CurrentGameMode = mode;
    menu.openGameModesMenu();
    Seconds(0.5);
    if (scene) {
      EXPECT_EQ(Loads(), std::vector<std::string>{scene}) << static_cast<int>(mode);
    } else {
      EXPECT_TRUE(Loads().empty());
      EXPECT_FALSE(menu.isSubMenuVisible);
    }
  }
}

// The time scale and the record are set before the manager exists, so the values below come from
// its enabling. The highest unlocked level, 23, is written to both mission counters as it stands,
// not added to them.
TEST_F(MainMenu, EnablingRestartsTheStackAndAppliesTheRecord) {
  MakeHolder();
  record().isSoundOn = false;
  record().LastUnlockedLevel_Mode1 = 23;
  engine::Time::SetTimeScale(0.001f);
  MainMenuManager& menu = MakeManager();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
  EXPECT_EQ(store().GetInt("MissionCountCOMPLETE_LEVELS"), 23);
  EXPECT_EQ(store().GetInt("MissionCountUNLOCK_DINO"), 23);
  menu.showMenu(MenuNames::GUN_MENU);
  // Switching the node off and on runs the enabling again, which drops the gun menu from the
  // stack.
  menu.node().SetActive(false);
  menu.node().SetActive(true);
  EXPECT_EQ(menu.menusStack, std::vector<MenuNames>{MenuNames::MAIN_MENU});
  EXPECT_EQ(Visible(menu), std::vector<std::string>{"MAIN_MENU"});
}

TEST_F(MainMenu, AHolderThatExistsIsNotMadeAgain) {
  MakeHolder();
  engine::Node* templ = Make("HolderTemplate");
  templ->SetActive(false);
  engine::Node* menuNode = Make("Menu");
  menuNode->SetActive(false);
  auto* menu = menuNode->AddComponent<MainMenuManager>();
  menu->playerDataControllerObject = templ;
  menuNode->SetActive(true);
  EXPECT_EQ(engine::FindAllOfType<PlayerDataController>(true).size(), 1u);
  // The ads template is left unset here, and creation carries on after reporting it.
  EXPECT_TRUE(log_.Contains("no ads facade template")) << "a missing template is reported, not fatal";
}

TEST_F(MainMenu, AddGoldCountsTheHeaderUpOverOneSecondAndStopsOnTheGold) {
  MainMenuManager& menu = Start();
  auto* text = Make("Gold")->AddComponent<engine::Label>();
  menu.PlayerGoldText = text;
  // The record already holds the new total when AddGold is called, so the header counts from 1500
  // - 500 = 1000 and reaches about 1250 after half a second.
  record().PlayerGold = 1500;
  menu.AddGold(500);
  Frames(1);
  EXPECT_GT(std::stoi(text->text), 1000);
  Seconds(0.5);
  const int halfway = std::stoi(text->text);
  EXPECT_GT(halfway, 1200);
  EXPECT_LT(halfway, 1500);
  Seconds(0.55);
  EXPECT_EQ(text->text, "1500");
  EXPECT_FALSE(menu._startAddingCoins);

  // A text the counter would not produce, so the check shows that a count of 0 still writes the
  // label.
  text->text = "keep";
  menu.AddGold(0);
  Frames(2);
  EXPECT_EQ(text->text, "1500") << "a count of nothing shows the gold and stops";
  EXPECT_FALSE(menu._startAddingCoins);
}

TEST_F(MainMenu, ShareAndLinksAreRecordedWithTheirSettings) {
  MainMenuManager& menu = Start();
  menu.ShareGame();
  ASSERT_EQ(engine::Device::SharedTexts().size(), 1u);
  EXPECT_EQ(engine::Device::SharedTexts()[0].subject, "Ombrelux");
  EXPECT_EQ(engine::Device::SharedTexts()[0].text,
            "Free Download Fernhollow from Google Play Store. "
            "https://play.google.com/store/apps/details?id=com.quorvane.dravelin.fire.pallistrex");

  engine::DeviceProfile profile;
  // Only the video address is set in the profile; the social page has no entry there and falls
  // back to its default.
  profile.values["menu.video_channel_url"] = "https://video.example/maker";
  engine::Device::SetProfile(profile);
  menu.YoutubeOpen();
  menu.FB();
  menu.RateUs();
  EXPECT_EQ(engine::Device::OpenedUrls(),
            (std::vector<std::string>{"https://video.example/maker", std::string(MainMenuManager::kDefaultSocialPageUrl),
                                      MConstants::RATE_US}));
}

}  // namespace
