/*
 * Runs the level-end screen: enabling the menu settles and draws one level end, and its buttons
 * then leave, retry, skip or revive. LevelEndStep picks the win or fail side, works out the gold,
 * moves progress on after a win, saves, and hands the gold to the gauge and boards. It reads the
 * outcome from MConstants, which must therefore be set before the menu is enabled. Leaving goes
 * through a delayed LoadLevel, and video offers report back through a callback. A revive can lead
 * to a second end of the same level, so headShotPaid_ carries over between runs.
 */
#include "levels/GameOverMenuManager.h"

#include <cmath>

#include "core/MConstants.h"
#include "core/ModeProgress.h"
#include "core/PlayerDataController.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/Timer.h"
#include "levels/ZrPlayerUIController.h"
#include "menus/RewardGageSystem.h"
#include "menus/ZrGoRewardHandler.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"
#include "services/EventCatalogue.h"

namespace {

using Mode = MConstants::GAME_MODES;

constexpr const char* kMenuScene = "UIScene";
constexpr float kBossPictureSize = 128;

// Scene references are optional throughout: a missing node or label is skipped without a log
// entry.
void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

void SetText(const engine::Ref<engine::Label>& label, int32_t value) {
  if (engine::Label* l = label.Get()) l->text = engine::ToText(value);
}

EventAnalyticsScript* Analytics() { return EventAnalyticsScript::instance.Get(); }

PlayerDataController* Holder() { return PlayerDataController::Instance.Get(); }

}  // namespace

void GameOverMenuManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("SetEarenedGold", &GameOverMenuManager::SetEarenedGold);
  m.Add("OnClaim", &GameOverMenuManager::OnClaim);
  m.Add("NextLevel", &GameOverMenuManager::NextLevel);
  m.Add("Continue", &GameOverMenuManager::Continue);
  // ShowLoadingAndLeave passes this name to CallLater, so the two strings must stay the same.
  m.Add("LoadLevel", &GameOverMenuManager::LoadLevel);
  m.Add("Retry", &GameOverMenuManager::Retry);
  m.Add("OnRevive", &GameOverMenuManager::OnRevive);
  m.Add("skipButtonClick", &GameOverMenuManager::skipButtonClick);
  m.Add("OnReviveSuccess", &GameOverMenuManager::OnReviveSuccess);
  m.Add("OnSkipSuccess", &GameOverMenuManager::OnSkipSuccess);
  m.Add("skipLevelNoClick", &GameOverMenuManager::skipLevelNoClick);
  m.Add("closeRateUs", &GameOverMenuManager::closeRateUs);
  m.Add("RateUSURL", &GameOverMenuManager::RateUSURL);
  m.Add("NeverShoRateUS", &GameOverMenuManager::NeverShoRateUS);
  m.Add("ShowAd", &GameOverMenuManager::ShowAd);
}

void GameOverMenuManager::OnCreate() { instance = this; }

void GameOverMenuManager::OnEnable() {
  // The step's first part runs inside StartRoutine, so the record is paid and saved before the event.
  StartRoutine(LevelEndStep());
  if (EventAnalyticsScript* analytics = Analytics()) {
    analytics->AddAnalyticsEvent(EventCatalogue::LevelEvent(MConstants::CurrentLevelNumber, "WaveGO"));
  }
}

void GameOverMenuManager::OnDisable() {
  if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowHideNativeAd(false);
}

// The only wait is for a missing player data holder; otherwise the whole step finishes within
// StartRoutine. The outcome, mode and level are copied first, so a change during the waited frame
// cannot mix two results.
engine::Routine GameOverMenuManager::LevelEndStep() {
  const bool won = MConstants::isPlayerWin;
  const Mode mode = MConstants::CurrentGameMode;
  const int level = MConstants::CurrentLevelNumber;
  HudMenuManager* hud = HudMenuManager::instance.Get();

  if (engine::AudioSource* music = BG.Get()) music->volume = 0;
  // This may move the stored board turn on, so it has to run before the Save below.
  if (won) ShowRewardBoard();
  SetShown(GameOverMenu, true);
  rewardGold = MConstants::rewardGold;

  if (won) {
    if (EventAnalyticsScript* analytics = Analytics()) analytics->AddAnalyticsEvent(EventCatalogue::LevelComplete(mode), level);
    SetShown(FailUI, false);
    SetShown(WinUI, true);
  } else {
    if (hud) hud->zoomOut();
    SetShown(FailUI, true);
    SetShown(WinUI, false);
    if (mode == Mode::SURVIVAL_MODE) {
      const int32_t kills = hud ? hud->killCount : 0;
      if (hud) {
        SetText(hud->TotalKill, kills);
        if (PlayerDataController* holder = Holder()) SetText(hud->BestKill, holder->playerData.BestKill);
      }
      // Survival gold depends on kills alone and replaces the level's own reward; without a HUD it
      // is zero.
      rewardGold = kills * kSurvivalGoldPerKill;
    } else {
      // A failed level earns no gold of its own, but its headshots are still added below.
      rewardGold = 0;
      if (EventAnalyticsScript* analytics = Analytics()) analytics->AddAnalyticsEvent(EventCatalogue::LevelFail(mode), level);
    }
  }

  SetText(goldReward, rewardGold);
  const int32_t headShots = hud ? hud->headShotCount : 0;
  // Headshots already paid by an earlier end of this level (before a revive) are not paid again.
  headShotAmount = std::max(0, headShots * HeadShotRewardMultiply - headShotPaid_);
  // The running sum makes a later end pay only the difference: at 10 gold a headshot, four pay 40
  // now, and six in all after a revive pay 60 - 40 = 20.
  headShotPaid_ += headShotAmount;
  SetText(headShotReward, headShotAmount);
  heartShotAmount = 0;
  lungShotAmount = 0;
  const bool collected = hud && hud->Rewardcolected;
  // The collected-reward bonus is part of the displayed total only; the rewardGold used below does
  // not contain it.
  SetText(totalAmountText, rewardGold + headShotAmount + (collected ? kCollectedRewardBonus : 0));
  // Added only after the texts are set: goldReward shows the level's own gold, and the total above
  // would otherwise count the headshots twice.
  rewardGold += headShotAmount + heartShotAmount + lungShotAmount;

  if (LevelsManager* levels = LevelsManager::instance.Get()) SetShown(levels->rain, false);

  // The holder gets one frame to appear before the step gives up.
  if (!Holder()) co_await engine::NextFrame();
  PlayerDataController* holder = Holder();
  if (!holder) {
    engine::Log::Error("GameOverMenuManager: no player data; the level end pays and saves nothing");
    co_return;
  }
  PlayerDataSerializeable& record = holder->playerData;
  if (!won) record.PlayerGold += rewardGold;  // a win is paid by its board
  // Has to precede Save and DrawProgress: the save stores the new selection, and the bars are
  // drawn from the updated record.
  if (won) AdvanceProgress(record, mode);
  holder->Save();

  // This step has paid nothing on a win, so the gauge and the boards receive the full amount,
  // headshots included.
  if (auto* gauge = GetComponentInChildren<RewardGageSystem>()) gauge->earnedCoins = rewardGold;
  for (const auto& board : rewardBoard) {
    if (ZrGoRewardHandler* b = board.Get()) b->levelReward = rewardGold;
  }
  SetText(PlayerGoldText, record.PlayerGold);
  DrawProgress(record);
  SetShown(skipButton, mode != Mode::DINO_MODE);
}

// Shows either one board or the gauge. A board needs a level number divisible by kBoardLevelStep
// and a valid entry at lastRewardIndex; an index outside the list counts as no board.
void GameOverMenuManager::ShowRewardBoard() {
  for (const auto& board : rewardBoard) {
    if (ZrGoRewardHandler* b = board.Get()) SetShown(b->parentObject, false);
  }
  PlayerDataController* holder = Holder();
  const int32_t index = holder ? holder->playerData.lastRewardIndex : 0;
  ZrGoRewardHandler* board = nullptr;
  if (holder && index >= 0 && static_cast<size_t>(index) < rewardBoard.size()) board = rewardBoard[static_cast<size_t>(index)].Get();
  // Without a bottle board for this turn the gauge stands in, and the turn does not move on.
  if (MConstants::CurrentLevelNumber % kBoardLevelStep != 0 || !board) {
    SetShown(rewardMeter, true);
    return;
  }
  SetShown(board->parentObject, true);
  SetShown(rewardMeter, false);
  // The turn wraps by the level step: with a step of 3 it runs 0, 1, 2 and back to 0.
  holder->playerData.lastRewardIndex = (index + 1) % kBoardLevelStep;
}

void GameOverMenuManager::AdvanceProgress(PlayerDataSerializeable& record, MConstants::GAME_MODES mode) {
  // Each mode with a level list of its own moves on as the campaign does: a won level selects the
  // next one, and winning the last unlocked level unlocks the next (a hunting mode whose wins moved
  // nothing would send the player back to its first level every time).
  const ModeProgress progress = ProgressOf(record, mode);
  // A mode without a level list of its own has no selection to move, so nothing changes.
  if (!progress.selected) return;
  *progress.selected += 1;
  // Compares the level just played, as the selection has already been raised. Winning level 7 with
  // 7 unlocked unlocks 8, while replaying level 3 leaves the unlocked level alone.
  if (MConstants::CurrentLevelNumber != *progress.lastUnlocked) return;
  *progress.lastUnlocked += 1;
  if (mode != Mode::MODE1) return;
  // Reached only when a win has just unlocked a new level, so replays of older levels do not bring
  // up the prompt.
  if (!record.isRateUSDone && record.currentSelectLevel % kRateLevelStep == 0) SetShown(RateUsUI, true);
}

// Gives the zero-based index of the last level in the selected level's chapter. With ten levels a
// chapter, levels 1 to 10 give 9 and 11 to 20 give 19; a level of 0 or less gives -1, which
// DrawProgress rejects.
int GameOverMenuManager::BossLevelIndex(int32_t currentSelectLevel) {
  int index = -1;
  while (currentSelectLevel > index + 1) {
    index += kChapterLevels;
    // Ends the search at the hundredth level and falls back to index 9: with ten levels a chapter,
    // level 91 would step from 89 to 99 and so return 9.
    if (index >= 99) return 9;
  }
  return index;
}

void GameOverMenuManager::DrawProgress(PlayerDataSerializeable& record) {
  // Points into the holder's own record, not at a copy, so it is valid only while the holder
  // lives.
  playerData = &record;
  const float level = static_cast<float>(record.currentSelectLevel);
  const float chapter = static_cast<float>(kChapterLevels);
  // This bar shows the levels completed in the chapter and the next one includes the current
  // level: with ten levels a chapter, level 13 fills them to 0.2 and 0.3.
  if (engine::Image* bar = completesLevelsFillbar.Get()) bar->SetFillAmount(std::fmod(level - 1.0f, chapter) / chapter);
  if (engine::Image* bar = currentLevelFillbar.Get()) bar->SetFillAmount(std::fmod(level, chapter) / chapter);

  PlayerDataController* holder = Holder();
  engine::Image* image = bossTargetImage.Get();
  const int index = BossLevelIndex(record.currentSelectLevel);
  if (!holder || !image || index < 0 || static_cast<size_t>(index) >= holder->levelDetails.size()) return;
  // A negative value becomes a huge index through the cast, so the single upper bound check below
  // rejects it too.
  const auto picture = static_cast<size_t>(holder->levelDetails[static_cast<size_t>(index)].targetMainAnimal);
  if (picture >= holder->ListOfAnimalSprites.size()) return;
  image->sprite = engine::Sprite::Make(holder->ListOfAnimalSprites[picture], kBossPictureSize, kBossPictureSize);
}

void GameOverMenuManager::SetEarenedGold(int isGold) { SetText(totalAmountText, isGold); }

void GameOverMenuManager::OnClaim() { NextLevel(); }

void GameOverMenuManager::ShowLoadingAndLeave(bool releaseTemplates) {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->loading, true);
  // The delay leaves the loading view time to appear before the scene is replaced.
  CallLater("LoadLevel", kLoadDelay);
  if (!releaseTemplates) return;
  if (LevelsManager* levels = LevelsManager::instance.Get()) levels->ClearAllAssets();
}

void GameOverMenuManager::NextLevel() { ShowLoadingAndLeave(true); }

void GameOverMenuManager::Continue() { ShowLoadingAndLeave(false); }

void GameOverMenuManager::LoadLevel() { engine::Scenes::Load(kMenuScene); }

void GameOverMenuManager::Retry() {
  PlayerDataController* holder = Holder();
  // A won level's next one was selected: the retry selects the won one again.
  if (holder && MConstants::isPlayerWin) {
    // Only the selection steps back, not the unlock: after a first win of level 7, level 7 is
    // selected again while 8 stays unlocked.
    if (int32_t* selected = ProgressOf(holder->playerData, MConstants::CurrentGameMode).selected) *selected -= 1;
  }
  engine::Scenes::ReloadActive();
}

void GameOverMenuManager::OfferVideo(void (GameOverMenuManager::*onDone)(bool)) {
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads || !ads->isAdReady()) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->noVideoPopup, true);
    return;
  }
  // The video can outlast the menu, so the callback holds a Ref and looks the menu up again
  // instead of capturing this.
  engine::Ref<GameOverMenuManager> self(this);
  ads->ShowRewardBasedVideo([self, onDone](bool success) {
    if (GameOverMenuManager* menu = self.Get()) (menu->*onDone)(success);
  });
}

void GameOverMenuManager::OnRevive() { OfferVideo(&GameOverMenuManager::OnReviveSuccess); }

void GameOverMenuManager::skipButtonClick() { OfferVideo(&GameOverMenuManager::OnSkipSuccess); }

void GameOverMenuManager::OnReviveSuccess(bool isSuccess) {
  if (!isSuccess) return;
  // Switching the node off lets a later end of the level enable it again, which runs LevelEndStep
  // anew.
  node().SetActive(false);
  // Restored before the branch below, so both the immediate win and the resumed fight run at
  // normal speed.
  engine::Time::SetTimeScale(1);
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (hud && hud->RegisteredEnemyToKill <= 0) {
    // Nothing is left to fight: the level ends as a win.
    MConstants::isGameOver = false;
    hud->GameComplete();
    return;
  }
  // The wave levels' player side revives the player; the hunting scenes have none.
  if (ZrPlayerUIController* player = ZrPlayerUIController::instance.Get()) {
    player->OnplayerRevive();
    player->ShowHideMainCamera(true);
  }
  // A timed level lost on time would end again at the next clock step: it gets its full time back,
  // as the HUD's own revive gives it.
  if (Timer* timer = Timer::Instance.Get()) timer->resetTime();
  if (EventAnalyticsScript* analytics = Analytics()) analytics->AddAnalyticsEvent(EventCatalogue::RdRevive);
  // Cleared last on this path, once the player and the timer have been restored.
  MConstants::isGameOver = false;
}

void GameOverMenuManager::OnSkipSuccess(bool isSuccess) {
  if (!isSuccess) return;
  if (PlayerDataController* holder = Holder()) {
    PlayerDataSerializeable& record = holder->playerData;
    // As a win does, a skip of the last level moves past it: the menu scene then picks a level to replay.
    record.LastUnlockedLevel_Mode1 += 1;
    record.currentSelectLevel += 1;
    MConstants::CurrentLevelNumber = record.currentSelectLevel;
    holder->Save();
  } else {
    engine::Log::Error("GameOverMenuManager: no player data to record the skip");
  }
  // The menu is left even when the skip could not be recorded, as the video has already been
  // watched.
  ShowLoadingAndLeave(false);
  if (EventAnalyticsScript* analytics = Analytics()) analytics->AddAnalyticsEvent(EventCatalogue::RewardSkip);
}

void GameOverMenuManager::skipLevelNoClick() { SetShown(SkipUI, false); }

void GameOverMenuManager::closeRateUs() { SetShown(RateUsUI, false); }

void GameOverMenuManager::RateUSURL() {
  // Opening the page counts as an answer, whether or not a rating follows.
  NeverShoRateUS();
  engine::Device::OpenUrl(MConstants::RATE_US);
}

void GameOverMenuManager::NeverShoRateUS() {
  SetShown(RateUsUI, false);
  // Keeps AdvanceProgress from showing the prompt again.
  if (PlayerDataController* holder = Holder()) holder->playerData.isRateUSDone = true;
}

void GameOverMenuManager::ShowAd() {
  if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowPlacementAd();
  // The alert gives way to the menu even when there is no ad manager to show anything.
  SetShown(AlertViewForAd, false);
  SetShown(GameOverMenu, true);
}
