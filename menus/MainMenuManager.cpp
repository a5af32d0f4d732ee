/*
 * Runs the menu scene around two pieces of screen state: a stack of full-screen menus whose top
 * entry is shown, and one popup laid over them. Scene buttons arrive by name through the method
 * table and mostly end in showMenu, showSubMenu or a play path. Scene loads go through
 * StartLoading, which accepts one request per manager, and MConstants carries the chosen mode and
 * level to the next scene. OnCreate has to make the shared holders before OnEnable reads the
 * player record; later, OnFrame advances the gold count-up that AddGold starts.
 */
#include "menus/MainMenuManager.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/SoundsManager.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/audio/Audio.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/ui/Label.h"
#include "engine/ui/Ui.h"
#include "menus/ModeScenes.h"
#include "menus/NumberAnimatorScript.h"
#include "menus/ZRMissionManager.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"

namespace {

// The enum value is the index in both name tables, so their order must follow the enums: menu 3 is
// GUN_MENU, popup 10 is NO_VIDEO_POPUP. An entry too many fails to compile, but one too few just
// leaves an empty name at the end.
constexpr std::string_view kMenuNames[kMenuCount] = {"MAIN_MENU", "MODE_SELCT_MENU", "LEVEL_SELECTION", "GUN_MENU"};
constexpr std::string_view kSubMenuNames[kSubMenuCount] = {
    "SETTING_MENU",    "CAR_UNLOCK_POPUP",      "CAR_UPGRADE_POPUP", "OUT_OF_CASH",          "ENV_UNLOCK_POPUP",
    "LOADING",         "CONGRATS_POPUP",        "FREE_GOLD_POPUP",   "LEVEL_UP",             "LEVEL_UNLOCK_POPUP",
    "NO_VIDEO_POPUP",  "SECODORY_GUN_SELECTION", "EXIT",             "CONGRATS_POPUP_ForGun", "STOREPANEL",
    "STORECONGRATS",   "MEGA_OFFER_MENU",       "REMOVEADS_POPUP",
};

// The range is tested on the signed index, since -1 cast to size_t would become a huge position. A
// short list and an empty slot are logged differently, but both give nullptr, which callers must
// handle.
engine::Node* Entry(const std::vector<engine::Ref<engine::Node>>& list, int index, std::string_view what) {
  if (index < 0 || index >= static_cast<int>(list.size())) {
    engine::Log::Error("MainMenuManager: no ", what, " ", index, " in the scene");
    return nullptr;
  }
  engine::Node* node = list[static_cast<size_t>(index)].Get();
  if (!node) engine::Log::Error("MainMenuManager: ", what, " ", index, " is missing");
  return node;
}

// For optional scene references: an unset one is skipped without the error that Entry would log.
void SetActive(const engine::Ref<engine::Node>& node, bool value) {
  if (node) node->SetActive(value);
}

// The clone is not handed back; callers reach the new holder through its static instance. A
// missing template gives false, and start-up goes on without that holder.
bool CreateFrom(const engine::Ref<engine::Node>& templ, std::string_view what) {
  if (!templ) {
    engine::Log::Error("MainMenuManager: no ", what, " template to create the missing one from");
    return false;
  }
  return engine::Instantiate(*templ) != nullptr;
}

}  // namespace

std::string_view MenuName(MenuNames name) {
  // An enum variable can hold a number that has no name, so the range is checked before indexing:
  // 3 gives GUN_MENU, 4 an empty view.
  const auto i = static_cast<int>(name);
  return i >= 0 && i < kMenuCount ? kMenuNames[i] : std::string_view();
}

std::string_view SubMenuName(SubMenuNames name) {
  const auto i = static_cast<int>(name);
  return i >= 0 && i < kSubMenuCount ? kSubMenuNames[i] : std::string_view();
}

MainMenuManager::MainMenuManager()
    : subject("Ombrelux"), body("Free Download Fernhollow from Google Play Store. " + MConstants::RATE_US) {}

void MainMenuManager::RegisterMethods(engine::MethodTable& m) {
  // Scenes call these methods by the strings, so a renamed C++ method must keep its old string,
  // odd spelling included.
  m.Add("showMenu", &MainMenuManager::showMenu);
  m.Add("showSubMenu", &MainMenuManager::showSubMenu);
  m.Add("CloseSubMenu", &MainMenuManager::CloseSubMenu);
  m.Add("handleBackMenu", &MainMenuManager::handleBackMenu);
  m.Add("OnTabSelected", &MainMenuManager::OnTabSelected);
  m.Add("OnPlayButton", &MainMenuManager::OnPlayButton);
  m.Add("StartSurvivalMode", &MainMenuManager::StartSurvivalMode);
  m.Add("openGameModesMenu", &MainMenuManager::openGameModesMenu);
  m.Add("StartMenuDrive", &MainMenuManager::StartMenuDrive);
  m.Add("StartExpertMode", &MainMenuManager::StartExpertMode);
  m.Add("StartUnderWaterMode", &MainMenuManager::StartUnderWaterMode);
  m.Add("StartYellingMode", &MainMenuManager::StartYellingMode);
  m.Add("BackToStartMenu", &MainMenuManager::BackToStartMenu);
  m.Add("ShowMaps", &MainMenuManager::ShowMaps);
  m.Add("ShowLevelScreen", &MainMenuManager::ShowLevelScreen);
  m.Add("ShowGunMenu", &MainMenuManager::ShowGunMenu);
  m.Add("ShowGunsPopUp", &MainMenuManager::ShowGunsPopUp);
  m.Add("ExtraCheckForGunsSecondreymenu", &MainMenuManager::ExtraCheckForGunsSecondreymenu);
  m.Add("openSettings", &MainMenuManager::openSettings);
  m.Add("AdGold", &MainMenuManager::AdGold);
  m.Add("ShowStore", &MainMenuManager::ShowStore);
  m.Add("MoreGames", &MainMenuManager::MoreGames);
  m.Add("RateUs", &MainMenuManager::RateUs);
  m.Add("YoutubeOpen", &MainMenuManager::YoutubeOpen);
  m.Add("FB", &MainMenuManager::FB);
  m.Add("ShowLeaderBoard", &MainMenuManager::ShowLeaderBoard);
  m.Add("ShareGame", &MainMenuManager::ShareGame);
  // Scenes name the side menu by its node path.
  m.Add("ShowSideMenu", &MainMenuManager::ShowSideMenuByPath);
  m.Add("ShowSurvivalLockInfo", &MainMenuManager::ShowSurvivalLockInfo);
  m.Add("ShowExpertModeLockInfo", &MainMenuManager::ShowExpertModeLockInfo);
  m.Add("ShowUnderWaterModeLockInfo", &MainMenuManager::ShowUnderWaterModeLockInfo);
  m.Add("ShowSecondModeAfterCongrats", &MainMenuManager::ShowSecondModeAfterCongrats);
  m.Add("ToggleSound", &MainMenuManager::ToggleSound);
  m.Add("ApplicationQuit", &MainMenuManager::ApplicationQuit);
  m.Add("showrewarded", &MainMenuManager::showrewarded);
  m.Add("RefreshData", &MainMenuManager::RefreshData);
  m.Add("AddGold", &MainMenuManager::AddGold);
}

// --------------------------------------------------------------------------------------------
// Lifecycle.

void MainMenuManager::OnCreate() {
  // Set first, so code that runs while the holders are created can already reach the manager.
  // Selecting tab 0 here brings indexCount to 1, so the player's first tap on that tab counts as
  // the second selection and starts the level.
  Instance = this;
  CreateMissingHolders();
  OnTabSelected(0);
}

void MainMenuManager::CreateMissingHolders() {
  // A menu scene started on its own makes what it reads before anything reads it; the player-data
  // holder loads the record as it is created.
  if (!AdsManager::instance) CreateFrom(adsManagerObject, "ads facade");
  if (!PlayerDataController::Instance) CreateFrom(playerDataControllerObject, "player-data holder");
  // Searching for the type as well avoids a second sound holder when one exists but has not set
  // its instance.
  if (!SoundsManager::instance && engine::FindAllOfType<SoundsManager>(true).empty()) {
    CreateFrom(soundManagerTemplate, "sound holder");
  }
}

void MainMenuManager::OnEnable() {
  // Clears any time scale left by the previous scene; LoadSceneAfter waits in game time, so a
  // scale of 0 would hold its load back.
  engine::Time::SetTimeScale(1);
  // Emptied before showMenu pushes the main menu, so going back from there finds a single entry
  // and opens the exit popup.
  menusStack.clear();
  showMenu(MenuNames::MAIN_MENU);
  if (!PlayerDataController::Instance) {
    engine::Log::Error("MainMenuManager: no player data; the menu shows defaults");
    return;
  }
  const PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
  engine::AudioListener::SetVolume(record.isSoundOn ? 1.0f : 0.0f);
  if (numberAnimatorScript) numberAnimatorScript->SetInitialGold();
  ZRMissionManager::SaveMissionData(MISSIONS::COMPLETE_LEVELS, record.LastUnlockedLevel_Mode1);
  ZRMissionManager::SaveMissionData(MISSIONS::UNLOCK_DINO, record.LastUnlockedLevel_Mode1);
}

void MainMenuManager::OnFirstFrame() {
  if (AdsManager::instance) AdsManager::instance->RequestBanner();
  if (zrMissionManager) {
    zrMissionManager->CheckNoMissionComplete();
  } else {
    engine::Log::Error("MainMenuManager: no missions panel");
  }
  if (zrDailyRewardManager) zrDailyRewardManager->CallMethod("CheckDailyReward");
}

void MainMenuManager::OnFrame() {
  engine::Cursor::SetVisible(true);
  engine::Cursor::SetLockState(wantedMode);
  if (!_startAddingCoins) return;
  if (_desiredNumber > _initialNumber) {
    // A true result ends the run. The text below is still written in that frame, so the final
    // value reaches the header before the early return above takes over.
    if (AdvanceCoinCount(_currentNumber, _initialNumber, _desiredNumber, coinsAnimationTime, engine::Time::deltaTime())) {
      _startAddingCoins = false;
    }
  } else {
    _startAddingCoins = false;  // only gains count up; anything else leaves the starting value
  }
  if (PlayerGoldText) PlayerGoldText->text = engine::ToText(static_cast<int64_t>(_currentNumber));
}

// --------------------------------------------------------------------------------------------
// Menus and popups.

engine::Node* MainMenuManager::MenuNode(MenuNames m) const { return Entry(menusList, static_cast<int>(m), "menu"); }

engine::Node* MainMenuManager::SubMenuNode(SubMenuNames n) const {
  return Entry(subMenusList, static_cast<int>(n), "popup");
}

void MainMenuManager::showMenu(MenuNames m) {
  // Looked up before anything changes, so a missing menu leaves the screen and the stack as they
  // were.
  engine::Node* next = MenuNode(m);
  if (!next) return;
  previousMenuName = currentMenuName;
  // Hiding comes before showing: if m is already on screen, the opposite order would leave it
  // hidden.
  if (engine::Node* shown = MenuNode(currentMenuName)) shown->SetActive(false);
  next->SetActive(true);
  menusStack.push_back(m);
  currentMenuName = m;
}

void MainMenuManager::showSubMenu(SubMenuNames n) {
  engine::Node* next = SubMenuNode(n);
  if (!next) return;
  // Each accepted call takes a new number. If this call holds 5 and a hook of a popup being hidden
  // calls showSubMenu, the counter becomes 6, and this call stops rather than hide the newer
  // popup.
  const uint64_t request = ++subMenuRequest_;
  // Copy the list: a popup's hooks may run scene code that changes the list while it is walked.
  const std::vector<engine::Ref<engine::Node>> popups = subMenusList;
  for (const auto& popup : popups) {
    if (popup && popup.Get() != next) popup->SetActive(false);
    if (request != subMenuRequest_) return;  // a hook opened another popup; that later request stands
  }
  // State is written before activation, so if the popup's own hook opens another one, the nested
  // call writes last and its values remain.
  isSubMenuVisible = true;
  currentSubMenu = n;
  next->SetActive(true);
}

void MainMenuManager::CloseSubMenu() {
  // Cleared before the node is hidden, so a hook that opens another popup during closing can set
  // it again and it stays true.
  isSubMenuVisible = false;
  if (engine::Node* shown = SubMenuNode(currentSubMenu)) shown->SetActive(false);
}

void MainMenuManager::handleBackMenu() {
  // From last unlocked level 8 on, a back press also lifts the survival lock, whichever case below
  // applies.
  if (PlayerDataController::Instance && PlayerDataController::Instance->playerData.LastUnlockedLevel_Mode1 > 7) {
    SetActive(survivalLockOverlay, false);
  }
  if (isSubMenuVisible) {
    CloseSubMenu();
    return;
  }
  if (menusStack.size() < 2) {
    showSubMenu(SubMenuNames::EXIT);
    return;
  }
  // With MAIN_MENU and LEVEL_SELECTION stacked, below is MAIN_MENU and top is LEVEL_SELECTION, and
  // one pop leaves MAIN_MENU. Calling showMenu instead would push below again, so the stack would
  // grow with each back press.
  const MenuNames below = menusStack[menusStack.size() - 2];
  const MenuNames top = menusStack.back();
  menusStack.pop_back();
  currentMenuName = previousMenuName = below;
  if (below == MenuNames::MODE_SELCT_MENU && customloading) customloading->CallMethod("handleBack");
  // When a menu was pushed twice in a row, top and below are the same node, and showing it last
  // keeps it visible.
  if (engine::Node* n = MenuNode(top)) n->SetActive(false);
  if (engine::Node* n = MenuNode(below)) n->SetActive(true);
}

void MainMenuManager::OnTabSelected(int index) {
  // Covers both range and empty slot, so the index into the copied list below is valid; a bad
  // index keeps the current tab.
  if (!Entry(MainTabsList, index, "tab")) return;
  const std::vector<engine::Ref<engine::Node>> tabs = MainTabsList;
  for (const auto& tab : tabs) SetActive(tab, false);
  SetActive(tabs[static_cast<size_t>(index)], true);
  if (index != 0) {
    indexCount = 0;
    return;
  }
  // Selecting tabs 1, 0, 0 gives counts 0, 1, 2: the first return to tab 0 only shows it, and the
  // next selection starts the level.
  indexCount += 1;
  if (indexCount > 1) OnPlayButton();
}

// --------------------------------------------------------------------------------------------
// Play paths.

engine::Routine MainMenuManager::LoadSceneAfter(std::string scene, float delay) {
  // The scene name is taken by value because this routine outlives the caller's string; a
  // reference would dangle after the wait.
  if (delay > 0) co_await engine::Seconds{delay};
  engine::Scenes::LoadAsync(scene);
}

bool MainMenuManager::StartLoading(const std::string& scene, float delay) {
  // The loading popup covers the menu until the next scene replaces it; a second request meanwhile
  // would load the scene a second time over the first.
  if (loadRequested_) {
    engine::Log::Warning("MainMenuManager: '", scene, "' asked for while a scene is loading; ignored");
    return false;
  }
  // Set before the popup opens, so a hook of the loading popup cannot start a second load.
  loadRequested_ = true;
  showSubMenu(SubMenuNames::LOADING);
  StartRoutine(LoadSceneAfter(scene, delay));
  return true;
}

void MainMenuManager::OnPlayButton() {
  if (!PlayerDataController::Instance) {
    engine::Log::Error("MainMenuManager: no player data to play from");
    return;
  }
  const PlayerDataController& holder = *PlayerDataController::Instance;
  const int level = holder.playerData.currentSelectLevel;
  const ZRLevelDetails* details = holder.LevelDetails(level);
  if (!details) {
    // No level data: stay on the menu rather than read past the list.
    engine::Log::Error("MainMenuManager: no level details for campaign level ", level);
    return;
  }
  // StartLoading would also refuse a repeat, but only after mode and level had been overwritten
  // under the load already running.
  if (loadRequested_) return;
  MConstants::CurrentGameMode = MConstants::GAME_MODES::MODE1;
  MConstants::CurrentLevelNumber = level;
  StartLoading(std::string(LevelEnvName(details->levelEnv)), 2.0f);
}

void MainMenuManager::StartSurvivalMode() {
  // Tested before the mode is written, as in OnPlayButton. The zero delay makes LoadSceneAfter
  // skip its wait.
  if (loadRequested_) return;
  MConstants::CurrentGameMode = MConstants::GAME_MODES::SURVIVAL_MODE;
  StartLoading(MConstants::Env_Survival, 0.0f);
}

void MainMenuManager::openGameModesMenu() {
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  // The mode was set earlier, for example by StartExpertMode. Without a holder the lookup gets a
  // null record, and an empty name keeps the player on the menu.
  const std::string scene = HuntingScene(MConstants::CurrentGameMode, holder ? &holder->playerData : nullptr);
  if (scene.empty()) {
    engine::Log::Error("MainMenuManager: mode ", static_cast<int>(MConstants::CurrentGameMode),
                       " has no hunting scene");
    return;
  }
  if (loadRequested_) return;
  // Saved just before leaving the menu, and only for a request that will be served, since repeats
  // have already returned.
  if (PlayerDataController::Instance) PlayerDataController::Instance->Save();
  StartLoading(scene, 0.0f);
}

void MainMenuManager::StartMenuDrive() {
  MConstants::CurrentGameMode = MConstants::GAME_MODES::MODE1;
  showMenu(MenuNames::LEVEL_SELECTION);
  // The first-run hints go away only once firstTimeTutorial is false; until then they stay over
  // the menu.
  if (PlayerDataController::Instance && !PlayerDataController::Instance->playerData.firstTimeTutorial) {
    SetActive(mainMenuTutorialBg, false);
    SetActive(mainMenuClickImage, false);
  }
  CustomEvent("MainMenuPlay");
}

void MainMenuManager::StartExpertMode() {
  // Only records the mode and opens the level selection, as the two methods below do;
  // openGameModesMenu later turns that mode into a scene.
  MConstants::CurrentGameMode = MConstants::GAME_MODES::EXPERT_MODE;
  showMenu(MenuNames::LEVEL_SELECTION);
}

void MainMenuManager::StartYellingMode() {
  MConstants::CurrentGameMode = MConstants::GAME_MODES::MODE2_Yelling;
  showMenu(MenuNames::LEVEL_SELECTION);
}

void MainMenuManager::StartUnderWaterMode() {
  MConstants::CurrentGameMode = MConstants::GAME_MODES::MODE5_UNDERWATER;
  showMenu(MenuNames::LEVEL_SELECTION);
}

// --------------------------------------------------------------------------------------------
// Scene buttons.

void MainMenuManager::BackToStartMenu() { showMenu(MenuNames::MAIN_MENU); }
void MainMenuManager::ShowMaps() { showMenu(MenuNames::MODE_SELCT_MENU); }
void MainMenuManager::ShowLevelScreen() { showMenu(MenuNames::LEVEL_SELECTION); }
void MainMenuManager::ShowGunMenu() { showMenu(MenuNames::GUN_MENU); }
void MainMenuManager::ShowGunsPopUp() { showSubMenu(SubMenuNames::SECODORY_GUN_SELECTION); }

void MainMenuManager::ExtraCheckForGunsSecondreymenu() {
  engine::Node* levels = MenuNode(MenuNames::LEVEL_SELECTION);
  // Checks the node's own active flag, so the call does nothing while another menu is on screen.
  if (levels && levels->activeSelf()) showSubMenu(SubMenuNames::SECODORY_GUN_SELECTION);
}

void MainMenuManager::openSettings() { showSubMenu(SubMenuNames::SETTING_MENU); }
void MainMenuManager::AdGold() { showSubMenu(SubMenuNames::FREE_GOLD_POPUP); }
void MainMenuManager::ShowStore() { showSubMenu(SubMenuNames::STOREPANEL); }

void MainMenuManager::MoreGames() {
  showSubMenu(SubMenuNames::REMOVEADS_POPUP);
  CustomEvent("More Games");
}

void MainMenuManager::RateUs() {
  engine::Device::OpenUrl(MConstants::RATE_US);
  CustomEvent("Rate Us");
}

void MainMenuManager::YoutubeOpen() {
  engine::Device::OpenUrl(engine::Device::Profile().Value(kVideoChannelSetting, kDefaultVideoChannelUrl));
  CustomEvent("Youtube");
}

void MainMenuManager::FB() {
  engine::Device::OpenUrl(engine::Device::Profile().Value(kSocialPageSetting, kDefaultSocialPageUrl));
  CustomEvent("FB");
}

void MainMenuManager::ShowLeaderBoard() { CustomEvent("Leaderboard"); }

void MainMenuManager::ShareGame() { engine::Device::ShareText(subject, body); }

void MainMenuManager::ShowSideMenu(engine::Node* sideMenu) {
  if (!sideMenu) {
    engine::Log::Error("MainMenuManager: no side menu to show");
    return;
  }
  sideMenu->SetActive(!sideMenu->activeSelf());
}

// Adapter for the method table, as a scene can pass a path but not a node pointer. A null lookup
// result ends in ShowSideMenu's error.
void MainMenuManager::ShowSideMenuByPath(std::string path) { ShowSideMenu(engine::Ui::FindByPath(path)); }

void MainMenuManager::ShowSurvivalLockInfo() { SetActive(survivalModeInfo, true); }
void MainMenuManager::ShowExpertModeLockInfo() { SetActive(expertModeInfo, true); }
void MainMenuManager::ShowUnderWaterModeLockInfo() { SetActive(underwaterModeInfo, true); }

engine::Routine MainMenuManager::ShowSecondModeAfterCongrats() {
  CloseSubMenu();
  co_await engine::Seconds{0.1f};
}

void MainMenuManager::ToggleSound(bool isOn) { engine::AudioListener::SetVolume(isOn ? 1.0f : 0.0f); }

void MainMenuManager::ApplicationQuit() { engine::Device::Quit(); }

void MainMenuManager::AddGold(int32_t goldAmount) {
  if (!PlayerDataController::Instance) {
    engine::Log::Error("MainMenuManager: no player data to count gold from");
    return;
  }
  const float gold = static_cast<float>(PlayerDataController::Instance->playerData.PlayerGold);
  // With PlayerGold 500 and goldAmount 50, the header runs from 450 to 500. An amount of 0 makes
  // start and target equal, and OnFrame stops the run in its next pass. A call during a running
  // count restarts it from the new values.
  _initialNumber = _currentNumber = gold - static_cast<float>(goldAmount);
  _desiredNumber = gold;
  _startAddingCoins = true;
}

void MainMenuManager::CustomEvent(std::string_view name) {
  // Without an analytics instance the event is dropped silently, so menu actions work the same
  // either way.
  if (EventAnalyticsScript::instance) EventAnalyticsScript::instance->AddCustomEvent(name, {});
}
