#pragma once
// The menu scene's manager: the four full-screen menus with a back stack, the sub-menu popups (one
// visible at a time), the main tab bar, the campaign and survival play paths, the header's gold
// count-up, the share intent and the outward links. Other menu parts reach it through `Instance`.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/input/Cursor.h"

namespace engine {
class Label;
class Node;
}  // namespace engine
class NumberAnimatorScript;
class ZRMissionManager;

/// The full-screen menus, by index into `menusList`.
enum class MenuNames : int32_t { MAIN_MENU = 0, MODE_SELCT_MENU = 1, LEVEL_SELECTION = 2, GUN_MENU = 3 };
inline constexpr int kMenuCount = 4;

/// The sub-menu popups, by index into `subMenusList`.
enum class SubMenuNames : int32_t {
  SETTING_MENU = 0,
  CAR_UNLOCK_POPUP = 1,
  CAR_UPGRADE_POPUP = 2,
  OUT_OF_CASH = 3,
  ENV_UNLOCK_POPUP = 4,
  LOADING = 5,
  CONGRATS_POPUP = 6,
  FREE_GOLD_POPUP = 7,
  LEVEL_UP = 8,
  LEVEL_UNLOCK_POPUP = 9,
  NO_VIDEO_POPUP = 10,
  SECODORY_GUN_SELECTION = 11,
  EXIT = 12,
  CONGRATS_POPUP_ForGun = 13,
  STOREPANEL = 14,
  STORECONGRATS = 15,
  MEGA_OFFER_MENU = 16,
  REMOVEADS_POPUP = 17,
};
inline constexpr int kSubMenuCount = 18;

/// The value's name ("NO_VIDEO_POPUP"); empty outside the enumeration.
std::string_view SubMenuName(SubMenuNames name);
/// The value's name ("GUN_MENU"); empty outside the enumeration.
std::string_view MenuName(MenuNames name);

class MainMenuManager : public engine::Component {
  ENGINE_COMPONENT(MainMenuManager)
 public:
  /// Device-profile key of the maker's video-channel page, and its default.
  static constexpr std::string_view kVideoChannelSetting = "menu.video_channel_url";
  static constexpr std::string_view kDefaultVideoChannelUrl = "https://www.youtube.com/@quorvanegames";
  /// Device-profile key of the maker's social page, and its default.
  static constexpr std::string_view kSocialPageSetting = "menu.social_page_url";
  static constexpr std::string_view kDefaultSocialPageUrl = "https://www.facebook.com/quorvanegames";

  /// The menu scene's manager: the last one created; absent once its scene is gone.
  static inline engine::Ref<MainMenuManager> Instance;

  MainMenuManager();

  // Templates of the holders a menu scene started on its own creates.
  engine::Ref<engine::Node> adsManagerObject;            ///< the ads facade
  engine::Ref<engine::Node> playerDataControllerObject;  ///< the player-data holder
  engine::Ref<engine::Node> soundManagerTemplate;        ///< the sound holder

  std::vector<engine::Ref<engine::Node>> menusList;     ///< the four menus, indexed by MenuNames
  std::vector<engine::Ref<engine::Node>> subMenusList;  ///< the popups, indexed by SubMenuNames
  std::vector<MenuNames> menusStack;                    ///< back stack; the last entry is on screen
  MenuNames currentMenuName = MenuNames::MAIN_MENU;     ///< the menu on screen
  MenuNames previousMenuName = MenuNames::MAIN_MENU;    ///< the menu before it
  SubMenuNames currentSubMenu = SubMenuNames::SETTING_MENU;  ///< the popup shown last
  bool isSubMenuVisible = false;                        ///< a popup is on screen

  std::vector<engine::Ref<engine::Node>> MainTabsList;  ///< tab panels; tab 0 is the chapter map
  int32_t indexCount = 0;                               ///< consecutive selections of tab 0

  engine::Ref<engine::Label> PlayerGoldText;  ///< header gold text of the count-up
  float coinsAnimationTime = 1;               ///< share of the gain counted per second
  float _initialNumber = 0;                   ///< gold at the start of the count-up
  float _currentNumber = 0;                   ///< gold shown
  float _desiredNumber = 0;                   ///< gold to reach
  bool _startAddingCoins = false;             ///< the count-up runs

  engine::Ref<NumberAnimatorScript> numberAnimatorScript;  ///< the header's animated gold counter
  engine::Ref<engine::Node> noVideoPopup;     ///< shown by menu parts when no rewarded video is ready
  engine::Ref<engine::Node> customloading;    ///< the mode-loading overlay (receives "handleBack")
  engine::Ref<ZRMissionManager> zrMissionManager;    ///< the missions panel
  engine::Ref<engine::Node> zrDailyRewardManager;    ///< the daily reward (receives "CheckDailyReward")

  engine::Ref<engine::Node> survivalLockOverlay;  ///< lock over the survival button
  engine::Ref<engine::Node> survivalModeInfo;     ///< survival lock information
  engine::Ref<engine::Node> expertModeInfo;       ///< expert-mode lock information
  engine::Ref<engine::Node> underwaterModeInfo;   ///< underwater lock information
  engine::Ref<engine::Node> mainMenuTutorialBg;   ///< first-run hint background
  engine::Ref<engine::Node> mainMenuClickImage;   ///< first-run hint hand

  engine::CursorLockMode wantedMode = engine::CursorLockMode::None;  ///< cursor lock applied each frame

  std::string subject;  ///< subject of the share intent
  std::string body;     ///< text of the share intent

  static void RegisterMethods(engine::MethodTable& m);

  /// Becomes `Instance`, creates the missing ads facade, player-data holder and sound holder from their
  /// templates, then selects tab 0.
  void OnCreate() override;
  /// Time scale 1, a new back stack with the main menu, the sound flag, the header gold and the
  /// campaign-progress mission counters.
  void OnEnable() override;
  /// Banner, mission check and daily-reward check.
  void OnFirstFrame() override;
  /// Cursor state and the gold count-up.
  void OnFrame() override;

  // Menus and popups.
  /// Hides the menu on screen, shows `m` and pushes it on the back stack (also when it is on screen).
  void showMenu(MenuNames m);
  /// Hides every popup and shows `n`. When a popup's own hooks open another popup meanwhile, the
  /// latest request stands, so exactly one popup stays visible.
  void showSubMenu(SubMenuNames n);
  /// Hides the popup shown last.
  void CloseSubMenu();
  /// The back button: closes a popup, else goes one menu back, else opens the exit popup.
  void handleBackMenu();
  /// Shows tab `index`; a second selection of tab 0 in a row starts the campaign level.
  void OnTabSelected(int index);

  // Play paths.
  /// Campaign level `currentSelectLevel`: sets the mode and level, shows the loading popup and loads
  /// the level's environment scene in the background 2 s later. Only the first request is served.
  void OnPlayButton();
  /// Survival: loading popup and a background load of the survival scene at once.
  void StartSurvivalMode();
  /// The hunting scene of the current mode (the desert, savanna, underwater and survival scenes, the
  /// forest for the campaign mode, the chosen environment for the flying and expert modes): saves the
  /// record, shows the loading popup and loads it.
  void openGameModesMenu();
  /// Campaign level selection.
  void StartMenuDrive();
  void StartExpertMode();
  void StartUnderWaterMode();
  /// Yelling-desert level selection.
  void StartYellingMode();

  // Scene buttons.
  void BackToStartMenu();
  void ShowMaps();
  void ShowLevelScreen();
  void ShowGunMenu();
  void ShowGunsPopUp();
  /// The gun popup, only while the level selection is on screen.
  void ExtraCheckForGunsSecondreymenu();
  void openSettings();
  void AdGold();
  void ShowStore();
  void MoreGames();
  /// Opens the game's store page.
  void RateUs();
  /// Opens the maker's video-channel page (device-profile setting `kVideoChannelSetting`).
  void YoutubeOpen();
  /// Opens the maker's social page (device-profile setting `kSocialPageSetting`).
  void FB();
  void ShowLeaderBoard();
  /// Sends the share intent with `subject` and `body`.
  void ShareGame();
  /// Toggles the node's active state.
  void ShowSideMenu(engine::Node* sideMenu);
  void ShowSurvivalLockInfo();
  void ShowExpertModeLockInfo();
  void ShowUnderWaterModeLockInfo();
  /// Closes the popup, then waits 0.1 s.
  engine::Routine ShowSecondModeAfterCongrats();
  /// Master volume 1 or 0 (the record is not changed).
  void ToggleSound(bool isOn);
  void ApplicationQuit();
  void showrewarded() {}
  void RefreshData() {}

  /// Counts the header from `PlayerGold - goldAmount` up to `PlayerGold` in 1 / coinsAnimationTime
  /// seconds; the caller has added the gold to the record already.
  void AddGold(int32_t goldAmount);

 private:
  engine::Node* MenuNode(MenuNames m) const;
  engine::Node* SubMenuNode(SubMenuNames n) const;
  void CreateMissingHolders();
  /// Loads `scene` in the background after `delay` seconds of game time.
  engine::Routine LoadSceneAfter(std::string scene, float delay);
  /// Shows the loading popup and loads `scene` (once per manager); false when a load was asked already.
  bool StartLoading(const std::string& scene, float delay);
  void CustomEvent(std::string_view name);
  void ShowSideMenuByPath(std::string path);

  uint64_t subMenuRequest_ = 0;  // counts showSubMenu calls, so a nested call is seen
  bool loadRequested_ = false;
};
