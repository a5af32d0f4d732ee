/*
 * Each showing of the menu settles one level number and derives the scroll position, the page, the
 * arrows and the scene to load from it. The level goes from the player record into
 * MConstants::CurrentLevelNumber, and `env` is worked out from that and the mode. Trying a level
 * by video replaces both the number and `env`, so the challenge button needs only `env`. Arrow
 * presses change the page in view and leave the chosen level alone.
 */
#include "menus/LevelSelectionMenuManager.h"

#include <algorithm>
#include <utility>

#include "core/MConstants.h"
#include "core/ModeProgress.h"
#include "core/PlayerDataController.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "menus/ArmoryTabs.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuEvents.h"
#include "menus/ModeScenes.h"
#include "services/AdsManager.h"

namespace {

using Mode = MConstants::GAME_MODES;

// The title of each mode that has one; nullptr leaves the label as it is.
const std::string* TitleOf(Mode mode) {
  switch (mode) {
    case Mode::MODE1: return &MConstants::Mode1Name;
    case Mode::MODE3_Savanna: return &MConstants::Mode3Name;
    case Mode::MODE2_Yelling: return &MConstants::Mode2Name;
    case Mode::MODE4_FLYING: return &MConstants::FlyingModeName;
    case Mode::MODE5_UNDERWATER: return &MConstants::UnderwaterModeName;
    case Mode::EXPERT_MODE: return &MConstants::ExpertModeName;
    default: return nullptr;
  }
}

}  // namespace

void LevelSelectionMenuManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("ArrowRightBtn", &LevelSelectionMenuManager::ArrowRightBtn);
  m.Add("ArrowLeftBtn", &LevelSelectionMenuManager::ArrowLeftBtn);
  m.Add("TryLevelButtonClik", &LevelSelectionMenuManager::TryLevelButtonClik);
  m.Add("SwitchToPrimary", &LevelSelectionMenuManager::SwitchToPrimary);
  m.Add("AcceptTheChallengeButton", &LevelSelectionMenuManager::AcceptTheChallengeButton);
}

// Upper bounds are inclusive: level 15 is on page 1 and level 16 on page 2. In the campaign level
// 46 and everything above land on page 4; elsewhere everything above 15 is page 2.
int LevelSelectionMenuManager::PageOf(int level, bool campaign) {
  if (!campaign) return level <= kLevelsPerPage ? 1 : 2;
  if (level <= kLevelsPerPage) return 1;
  if (level <= 2 * kLevelsPerPage) return 2;
  if (level <= 3 * kLevelsPerPage) return 3;
  return 4;
}

// Later levels give smaller positions, in steps of 16 levels rather than one page's 15: level 33
// gives 0.27, and anything above 48 gives 0.003.
float LevelSelectionMenuManager::ScrollOf(int level) {
  if (level <= 16) return 1.0f;
  if (level <= 32) return 0.64f;
  if (level <= 48) return 0.27f;
  return 0.003f;
}

void LevelSelectionMenuManager::OnCreate() {
  Instance = this;
  engine::Time::SetTimeScale(1);
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (engine::Node* hint = clickImage.Get(); hint && holder && !holder->playerData.firstTimeTutorial) {
    hint->SetActive(true);
  }
}

void LevelSelectionMenuManager::OnEnable() {
  // Lets the challenge button work again after an earlier showing started a load.
  loading_ = false;
  const Mode mode = MConstants::CurrentGameMode;
  if (const std::string* title = TitleOf(mode); title && modeName) modeName->text = *title;
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) {
    PlayerDataSerializeable& record = holder->playerData;
    // Runs once per record, when the last unlocked campaign level is 8 or more: the flag it sets
    // and saves keeps it from running again.
    if (mode == Mode::MODE1 && record.LastUnlockedLevel_Mode1 > 7 && !record.secondModeUnlockCongrats) {
      record.secondModeUnlockCongrats = true;
      holder->Save();
    }
    const ModeProgress progress = ProgressOf(record, mode);
    if (progress.selected) {
      // A stale record never names a level the mode does not have (in memory; the next save keeps it).
      if (*progress.selected >= progress.levels) *progress.selected = progress.levels;
      MConstants::CurrentLevelNumber = *progress.selected;
    }
  } else {
    engine::Log::Error("LevelSelectionMenuManager: no player data; the selection shows the current level");
  }
  // Read only after the clamp above, so scroll, page and scene agree: a stored 70 in a mode of 60
  // levels shows and loads 60. Without a record or a selected level, the number already set is
  // used.
  const int level = MConstants::CurrentLevelNumber;
  if (engine::ScrollView* grid = ScroolViewContant.Get()) grid->SetVerticalNormalizedPosition(ScrollOf(level));
  const bool campaign = mode == Mode::MODE1;
  const int page = PageOf(level, campaign);
  ShowPage(page);
  if (campaign) {
    SetArrows(page > 1, page < 4);
  } else {
    SetArrows(page > 1, page < 2);
  }
  env = LevelSelectionScene(mode, level);
}

void LevelSelectionMenuManager::ShowPage(int page) {
  _currentLevelsPage = page;
  const engine::Ref<engine::Animation> pages[] = {levelsPage1, levelsPage2, levelsPage3, levelsPage4};
  for (int i = 0; i < 4; ++i) {
    // Pages count from 1 and the array from 0, so page 2 plays `levelIn` on index 1 and `levelOut`
    // on the other three.
    if (engine::Animation* animation = pages[i].Get()) animation->Play(i + 1 == page ? levelIn : levelOut);
  }
}

void LevelSelectionMenuManager::SetArrows(bool left, bool right) {
  if (engine::Button* b = arrowLeft.Get()) b->interactable = left;
  if (engine::Button* b = arrowRight.Get()) b->interactable = right;
}

void LevelSelectionMenuManager::ArrowRightBtn() {
  const bool campaign = MConstants::CurrentGameMode == Mode::MODE1;
  const int last = campaign ? 4 : 2;
  if (_currentLevelsPage >= last) return;
  ShowPage(_currentLevelsPage + 1);
  // ShowPage has already moved `_currentLevelsPage`: stepping from 3 to 4 in the campaign compares
  // 4 < 4 and turns the right arrow off.
  SetArrows(true, _currentLevelsPage < last);
}

void LevelSelectionMenuManager::ArrowLeftBtn() {
  const bool campaign = MConstants::CurrentGameMode == Mode::MODE1;
  const int last = campaign ? 4 : 2;
  if (_currentLevelsPage <= 1) return;
  // The cap matters when the page in view lies beyond the mode's last one: from page 4 with two
  // pages, min(3, 2) shows page 2.
  ShowPage(std::min(_currentLevelsPage - 1, last));
  SetArrows(_currentLevelsPage > 1, true);
}

void LevelSelectionMenuManager::TryLevelButtonClik(int LevelId) {
  MConstants::tempLevelId = LevelId;
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads) {
    ShowNoVideoPopup("LevelSelectionMenuManager");
    return;
  }
  // Set before the video is requested, because OnTryLevel ignores a result that arrives while
  // nothing is pending.
  tryPending_ = true;
  engine::Ref<LevelSelectionMenuManager> self(this);
  ads->ShowRewardBasedVideo([self](bool success) {
    // The menu may be gone by the time the video ends; the result is then dropped.
    if (self) self->OnTryLevel(success);
  });
}

void LevelSelectionMenuManager::OnTryLevel(bool isSuccess) {
  // One end per video: a second report of the same video grants nothing more.
  if (!tryPending_) return;
  tryPending_ = false;
  // The mode is checked when the video ends, not when it is requested, and a failed video leaves
  // the selection as it was.
  if (!isSuccess || MConstants::CurrentGameMode != Mode::MODE1) return;
  const int level = MConstants::tempLevelId;
  if (level < 1 || level > MConstants::MAX_LEVELS) {
    engine::Log::Error("LevelSelectionMenuManager: no campaign level ", level, " to try");
    return;
  }
  if (engine::Button* play = playBtn.Get()) play->interactable = true;
  MConstants::CurrentLevelNumber = level;
  // Changes the record in memory only; nothing is saved here.
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) holder->playerData.currentSelectLevel = level;
  env = LevelSelectionScene(Mode::MODE1, level);
}

void LevelSelectionMenuManager::SwitchToPrimary() {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) {
    engine::Log::Error("LevelSelectionMenuManager: no player data to swap the guns in");
    return;
  }
  PlayerDataSerializeable& record = holder->playerData;
  // Copied before the primary slot is overwritten: with guns 3 and 7 the slots end as 7 and 3,
  // while without the copy both would hold 7.
  const int32_t primary = record.CurrentSelectedPrimaryGun;
  // The flags follow the primary gun, so the armory shows the swap and keeps it when it closes.
  if (!ChooseArmoryItem(record, ARMORY_TABS::WEAPON, record.CurrentSelectedSecondaryGun)) {
    // Fallback for when the armory choice is refused: the slot is set directly, so the swap still
    // happens.
    record.CurrentSelectedPrimaryGun = record.CurrentSelectedSecondaryGun;
  }
  record.CurrentSelectedSecondaryGun = primary;
  holder->Save();
  if (engine::Node* panel = gunCheckPanel.Get()) panel->SetActive(false);
  if (engine::Image* mark = warningMark.Get()) mark->sprite = tickMark;
}

void LevelSelectionMenuManager::AcceptTheChallengeButton() {
  if (loading_) return;
  if (env.empty()) {
    engine::Log::Error("LevelSelectionMenuManager: mode ", static_cast<int>(MConstants::CurrentGameMode),
                       " has no scene to play level ", MConstants::CurrentLevelNumber, " in");
    return;
  }
  // Set only once a scene is known, so a press that found `env` empty does not block the next one.
  // From here until the next OnEnable further presses are ignored.
  loading_ = true;
  if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->showSubMenu(SubMenuNames::LOADING);
  StartRoutine(LoadAfterDelay(env));
}

// Takes the scene name by value: the routine outlives the call that started it, and `env` may
// change during the wait without altering which scene loads.
engine::Routine LevelSelectionMenuManager::LoadAfterDelay(std::string scene) {
  co_await engine::Seconds{kLoadDelay};
  engine::Scenes::LoadAsync(scene);
}
