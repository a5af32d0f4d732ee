/*
 * Compares the clock with the last claim's time each frame and opens a reward dialog once the wait
 * is over. The button's interactable flag doubles as the ready state: while it is set, the
 * count-down rests. Opening the dialog draws an amount, and the OK button pays it, stores the new
 * claim time and clears the ready state, which starts the next count-down.
 */
#include "menus/RewardManager.h"

#include <cmath>

#include "core/PlayerDataController.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "menus/MainMenuManager.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

constexpr int64_t kTicksPerSecond = 10'000'000;

}  // namespace

void RewardManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("RewardButtonClick", &RewardManager::RewardButtonClick);
  m.Add("ShowRewardOkButton", &RewardManager::ShowRewardOkButton);
  m.Add("RewardDialogOkButton", &RewardManager::RewardDialogOkButton);
}

// Switches the button, sparkle and chest animation together so that they agree; OnFrame also reads
// the button's state to decide whether to count.
void RewardManager::SetReady(bool ready) {
  if (engine::Button* button = rewardButton.Get()) button->interactable = ready;
  SetShown(sparkleParticle, ready);
  if (engine::Animation* anim = chestAnim.Get()) {
    if (ready) {
      anim->Play();
    } else {
      anim->Stop();
    }
  }
}

// A fresh record only makes the chest ready here; the dialog waits for a press, since OnFrame
// returns early while the button is interactable.
void RewardManager::OnFirstFrame() {
  instance = this;
  if (engine::Button* button = rewardButton.Get()) button->interactable = false;
  SetShown(sparkleParticle, false);
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (holder && !holder->playerData.FirstTimeReward) {
    holder->playerData.FirstTimeReward = true;  // reaches the file with the record's next save
    SetReady(true);
  }
}

// Splits the seconds step by step: 3725 gives 1 hour with 125 left over, then 2 minutes, then 5
// seconds.
std::string RewardManager::TimerText(float left) {
  const int hours = static_cast<int>(left / 3600);
  const float rest = left - static_cast<float>(hours) * 3600;
  const int minutes = static_cast<int>(rest / 60);
  const float seconds = std::fmod(rest, 60.0f);
  return engine::ToText(hours) + "h " + engine::ToText(minutes) + "m " + engine::ToText(seconds) + "s ";
}

void RewardManager::OnFrame() {
  engine::Button* button = rewardButton.Get();
  if (!button || button->interactable) return;
  const PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) return;
  // The subtraction and division stay in 64-bit integers, since raw tick counts are too large for
  // a float to hold exactly. Part seconds are dropped: 25,000,000 ticks count as 2 seconds.
  const int64_t elapsedSeconds = (engine::Time::Now().ticks - holder->playerData.lastChestOpened) / kTicksPerSecond;
  const float left = nextRewardTime - static_cast<float>(elapsedSeconds);
  if (left <= 0) {
    // Must come with the dialog call: it makes the next frame return early, otherwise the dialog
    // would reopen with a new amount every frame.
    SetReady(true);
    RewardButtonClick();
    if (engine::Label* timer = rewardTimer.Get()) timer->text = "Reward Ready!";
    return;
  }
  if (engine::Label* timer = rewardTimer.Get()) timer->text = TimerText(left);
}

void RewardManager::RewardButtonClick() {
  SetShown(rewardDialog, true);
  SetShown(confettiParticle, true);
  SetShown(rewardDialogOkButton, false);
  dialogOpen_ = true;
  // The upper bound is passed as 1001 so that 1000 itself can be drawn.
  RewardAmount = engine::Random::Int(kMinGold, kMaxGold + 1);
  if (engine::Label* text = rewardGoldText.Get()) text->text = engine::ToText(RewardAmount);
  // A call left from an earlier opening would show the button before this dialog's own delay is
  // over.
  CancelCalls("ShowRewardOkButton");
  CallLater("ShowRewardOkButton", kOkButtonDelay);
}

void RewardManager::ShowRewardOkButton() { SetShown(rewardDialogOkButton, true); }

void RewardManager::RewardDialogOkButton() {
  // One payment per opened dialog: a second tap, or the button of a dialog opened some other way, pays nothing.
  if (!dialogOpen_) return;
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) {
    engine::Log::Error("RewardManager: no player data to pay the chest into");
    return;
  }
  // Cleared only after the holder was found, so a press without player data leaves the dialog open
  // and its amount still payable.
  dialogOpen_ = false;
  PlayerDataSerializeable& record = holder->playerData;
  record.PlayerGold += RewardAmount;
  record.lastChestOpened = engine::Time::Now().ticks;
  holder->Save();  // the gold and the claim's time are one record, saved together
  if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->AddGold(RewardAmount);
  SetReady(false);
  SetShown(confettiParticle, false);
  SetShown(rewardDialog, false);
  // The button may be triggered before its delayed showing; the pending call must not run on a
  // closed dialog.
  CancelCalls("ShowRewardOkButton");
}
