/*
 * Turns the needle's angle into a sector, and the sector into a gold amount that is paid after a
 * timed sequence. The frame update, the label highlight and the reward amount all go through
 * CurrentSector, so the highlighted label matches the sector that pays. The plain, fixed and video
 * payments all meet in StartPayment, which lets one routine through. That routine shows the
 * amount, counts it up, writes it to the player record and then hands over to the level-end menu.
 */
#include "menus/RewardGageSystem.h"

#include "core/PlayerDataController.h"
#include "engine/Color.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "levels/GameOverMenuManager.h"
#include "levels/HudMenuManager.h"
#include "menus/Needle.h"
#include "menus/NumberAnimatorScript.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr int kCurrentFontSize = 40;
constexpr int kOtherFontSize = 36;

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

}  // namespace

void RewardGageSystem::RegisterMethods(engine::MethodTable& m) {
  m.Add("WatchVideoButtonClicked", &RewardGageSystem::WatchVideoButtonClicked);
  m.Add("OnRewardClick", &RewardGageSystem::OnRewardClick);
  m.Add("OnRewardSucces", &RewardGageSystem::OnRewardSucces);
  m.Add("OnNoThanks", &RewardGageSystem::OnNoThanks);
  m.Add("OnClaim", &RewardGageSystem::OnClaim);
  m.Add("voidContinueButtonCallback", &RewardGageSystem::voidContinueButtonCallback);
  m.Add("Reset", &RewardGageSystem::Reset);
  m.Add("SetEarnedCoins", &RewardGageSystem::SetEarnedCoins);
}

void RewardGageSystem::OnCreate() { engine::Device::SetTargetFrameRate(kTargetFrameRate); }

void RewardGageSystem::OnFirstFrame() {
  if (engine::EventSystem::current()) return;
  engine::CreateNode("Event System")->AddComponent<engine::EventSystem>();
}

void RewardGageSystem::OnEnable() {
  SetShown(coin1xAnimation, false);
  SetShown(coin2xAnimation, false);
}

// Label children are matched to sectors by index, so their order must follow rewardTrianglesData.
// Without sectors the current index is -1 and every label stays grey and small.
void RewardGageSystem::OnFrame() {
  engine::Node* labels = multiplierTextsParent.Get();
  if (!labels) return;
  const int current = CurrentSector();
  for (size_t i = 0; i < labels->childCount(); ++i) {
    auto* label = labels->child(i)->GetComponent<engine::Label>();
    if (!label) continue;
    const bool highlighted = static_cast<int>(i) == current;
    label->color = highlighted ? engine::Color::White() : kGrey;
    label->fontSize = highlighted ? kCurrentFontSize : kOtherFontSize;
  }
}

// Adds up the sectors' shares in degrees until the sum exceeds the angle. With a total of 180 and
// shares of 25, 50 and 25 percent the sums are 45, 135 and 180: angle 44 gives sector 0, while 45
// already gives sector 1, because the comparison is strict.
int RewardGageSystem::SectorAt(float angle) const {
  if (rewardTrianglesData.empty()) return -1;
  float sum = 0;
  for (size_t i = 0; i < rewardTrianglesData.size(); ++i) {
    sum += rewardTrianglesData[i].anglePercent * totalAngle / 100.0f;
    if (sum > angle) return static_cast<int>(i);
  }
  // Reached when the angle is at or past the last sum, for example exactly 180, or when the shares
  // add up to less than 100 percent.
  return static_cast<int>(rewardTrianglesData.size()) - 1;
}

// A missing needle counts as angle 0.
int RewardGageSystem::CurrentSector() const {
  const Needle* n = needle.Get();
  return SectorAt(n ? n->GetAngle() : 0.0f);
}

// A sector with multiplier 3 and 150 earned coins gives 450. The negative index must be handled
// before the cast to size_t.
int32_t RewardGageSystem::GetRewardCoins() const {
  const int sector = CurrentSector();
  if (sector < 0) return earnedCoins;
  return rewardTrianglesData[static_cast<size_t>(sector)].multiplier * earnedCoins;
}

void RewardGageSystem::WatchVideoButtonClicked() {
  // Once the gold is being paid a video could pay nothing: it is not offered, and the needle swings on.
  if (paymentStarted()) {
    engine::Log::Info("RewardGageSystem: the gold is already being paid; no video is offered");
    return;
  }
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads || !ads->isAdReady()) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->noVideoPopup, true);
    return;
  }
  // The reward is computed from the needle's angle only after the video ends, so the needle has to
  // stand still from the press onward.
  if (Needle* n = needle.Get()) n->Stop();
  OnRewardClick();
}

void RewardGageSystem::OnRewardClick() {
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads) return;
  // The callback can run much later, so it holds a reference that is looked up again at that time
  // instead of a bare this pointer.
  engine::Ref<RewardGageSystem> self(this);
  ads->ShowRewardBasedVideo([self](bool success) {
    if (RewardGageSystem* gauge = self.Get()) gauge->OnRewardSucces(success);
  });
}

void RewardGageSystem::OnRewardSucces(bool isSuccess) {
  if (!isSuccess) return;
  // The plain gold was taken while the video played: this video pays nothing and is not reported.
  if (paymentStarted()) {
    engine::Log::Info("RewardGageSystem: the gold was paid before the video ended");
    return;
  }
  StartPayment(GetRewardCoins(), true);
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent("RD_GO2xrm");
}

void RewardGageSystem::OnNoThanks() { StartPayment(earnedCoins, false); }

void RewardGageSystem::OnClaim() { StartPayment(kClaimGold, false); }

void RewardGageSystem::voidContinueButtonCallback() {
  if (Needle* n = needle.Get()) n->Stop();
}

void RewardGageSystem::Reset() {
  if (Needle* n = needle.Get()) n->EnableRotation();
}

void RewardGageSystem::StartPayment(int32_t amount, bool multiplied) {
  // One payment per level end: a second button, a second tap or a late video would pay again.
  if (paymentStarted()) {
    engine::Log::Info("RewardGageSystem: the gold is already being paid");
    return;
  }
  payment_ = StartRoutine(Payment(amount, multiplied));
}

// Runs for 2.8 seconds on a plain payment and 2.9 on a multiplied one. The record is untouched
// until the last wait is over, so a routine ended before that has paid nothing.
engine::Routine RewardGageSystem::Payment(int32_t amount, bool multiplied) {
  if (GameOverMenuManager* menu = GameOverMenuManager::instance.Get()) menu->SetEarenedGold(amount);
  if (multiplied) co_await engine::Seconds{kMultipliedCoinDelay};
  SetShown(coin1xAnimation, !multiplied);
  SetShown(coin2xAnimation, multiplied);
  co_await engine::Seconds{kCountDelay};
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  // The counter is given the balance from before the payment, as the amount is added to the record
  // only further down.
  if (NumberAnimatorScript* counter = animatorScript.Get()) {
    counter->AddRemoveGold(amount, holder ? holder->playerData.PlayerGold : 0);
  }
  co_await engine::Seconds{kPayDelay};
  // Fetched again because the holder may have gone during the wait.
  holder = PlayerDataController::Instance.Get();
  if (!holder) {
    engine::Log::Error("RewardGageSystem: no player data to pay ", amount, " gold into");
    co_return;
  }
  // Running() no longer blocks a second payment once this routine ends; from here on this flag
  // does.
  paid_ = true;
  holder->playerData.PlayerGold += amount;
  // The save comes before the menu's claim, so the gold is stored before the level is left.
  holder->Save();
  if (GameOverMenuManager* menu = GameOverMenuManager::instance.Get()) menu->OnClaim();
}
