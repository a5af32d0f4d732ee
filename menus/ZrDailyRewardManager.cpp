/*
 * CheckDailyReward drives the popup: it clears selectedItem, lets each card refresh itself against
 * this manager, and opens the popup if that left a card selected. The plain claim and the watched
 * video both end in GiveReward, which tests the card again, pays it through ClaimLedger together
 * with the day's marks, and runs the check once more. Readiness rests on two stored values, the
 * last claim's time and the last claimed day, so a claim has to write both.
 */
#include "menus/ZrDailyRewardManager.h"

#include "core/ClaimLedger.h"
#include "core/PlayerDataController.h"
#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "menus/HeaderGold.h"
#include "menus/MainMenuManager.h"
#include "menus/ZRDailyRewardUIItem.h"
#include "menus/RewardedVideo.h"
#include "services/EventAnalyticsScript.h"
#include "services/EventCatalogue.h"

namespace {

engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }

std::string ClaimedKey(int32_t day) { return ZrDailyRewardManager::kRewardClaimed + std::to_string(day); }

void SendEvent(std::string_view name) {
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent(name);
}

// The record items a day card grants besides its gold.
std::vector<ClaimItem> ItemsOf(DAILY_REWARD_TYPE type, int32_t id) {
  using List = ClaimItem::List;
  // The clothes use the card's id, while the mega reward adds guns 3 and 4 whatever the id is.
  // Gold grants no item and falls through to the empty list.
  switch (type) {
    case DAILY_REWARD_TYPE::SHIRT: return {{List::Top, id, true}};
    case DAILY_REWARD_TYPE::PANT: return {{List::Bottom, id, true}};
    case DAILY_REWARD_TYPE::MEGA_REWARD: return {{List::Gun, 3, false}, {List::Gun, 4, false}, {List::Top, id, true}};
    case DAILY_REWARD_TYPE::GOLD: break;
  }
  return {};
}

}  // namespace

void ZrDailyRewardManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("CheckDailyReward", &ZrDailyRewardManager::CheckDailyReward);
  m.Add("OnClaimReward", &ZrDailyRewardManager::OnClaimReward);
  m.Add("On2xClaim", &ZrDailyRewardManager::On2xClaim);
  m.Add("OnRewardSuccess", &ZrDailyRewardManager::OnRewardSuccess);
  m.Add("DeActivatePopup", &ZrDailyRewardManager::DeActivatePopup);
  m.Add("SetDayTest", &ZrDailyRewardManager::SetDayTest);
}

void ZrDailyRewardManager::OnEnable() {
  if (AdsManager* ads = AdsManager::instance.Get()) ads->RemoveBanner();
}

void ZrDailyRewardManager::OnDisable() {
  if (AdsManager* ads = AdsManager::instance.Get()) ads->RequestBanner();
}

// Reading has a side effect: with nothing stored yet, it writes a start time one day back.
// Unreadable text is left in the store and counts as 0 days, so no day is ready.
int ZrDailyRewardManager::GetDaysSinceLastReward() {
  const engine::DateTime now = engine::Time::Now();
  const std::string text = Store().GetString(kSignUpTime);
  engine::DateTime last = now;
  if (text.empty()) {
    // The first check ever: the first day is ready at once.
    last = now - engine::TimeSpan::FromDays(1);
    Store().SetString(kSignUpTime, last.ToString());
  } else if (auto parsed = engine::DateTime::TryParse(text)) {
    last = *parsed;
  } else {
    engine::Log::Warning("Daily reward time '", text, "' is unreadable; counting from now");
  }
  // Part days are dropped: 23 hours give 0 and 47 hours give 1. A clock behind the stored time
  // gives 0 or less, which also means not ready.
  return (now - last).Days();
}

// Missed days neither skip nor add up: with day 2 claimed last and five days gone by, only day 3
// is ready.
bool ZrDailyRewardManager::IsDailyRewardReadyToCollect(int32_t day) {
  const int days = GetDaysSinceLastReward();
  const bool ready = days >= 1 && day == GetLastClaimReward() + 1;
  engine::Log::Info("IsDailyRewardReadyToCollect ====", days, " ", ready ? "True" : "False");
  return ready;
}

// The readiness test without its log line, with a null check and the day's own claimed mark added,
// so a card whose mark is set is refused whatever the other two values say.
bool ZrDailyRewardManager::ClaimableNow(const ZRDailyRewardUIItem* card) {
  if (!card || IsDailyRewardClaimed(card->dayNumber)) return false;
  return GetDaysSinceLastReward() >= 1 && card->dayNumber == GetLastClaimReward() + 1;
}

bool ZrDailyRewardManager::IsDailyRewardClaimed(int32_t day) { return Store().GetInt(ClaimedKey(day)) == 1; }

// With no claim stored this is 0, which makes day 1 the first in turn.
int32_t ZrDailyRewardManager::GetLastClaimReward() { return Store().GetInt(kLastClaimReward, 0); }

void ZrDailyRewardManager::SetClaimButtons(bool live) {
  for (const auto& button : {btnClaim, btnVideoClaim}) {
    if (engine::Button* b = button.Get()) b->interactable = live;
  }
}

void ZrDailyRewardManager::CheckDailyReward() {
  engine::Log::Info("CheckDailyReward====");
  // The result is not needed; the call stores the start time on a first run even if there are no
  // cards.
  GetDaysSinceLastReward();
  // Each check finds the ready card afresh: a card claimed since must not stay the one a claim pays.
  selectedItem = nullptr;
  // Switched off before the cards refresh, so that nothing a card sets during its refresh is
  // undone here.
  SetClaimButtons(false);
  // A copy is walked, so a change to the list during a card's refresh cannot break the loop.
  const std::vector<engine::Ref<ZRDailyRewardUIItem>> cards = dailyRewardItems;
  for (const auto& card : cards) {
    if (ZRDailyRewardUIItem* c = card.Get()) {
      // Set before SetData so that the card can reach its manager while it refreshes.
      c->zrDailyRewardManager = this;
      c->SetData();
    }
  }
  if (selectedItem) {
    engine::Log::Info("Show DailYReard====");
    if (engine::Node* popup = dailyRewardPopup.Get()) popup->SetActive(true);
  }
}

void ZrDailyRewardManager::OnClaimReward() { GiveReward(false); }

void ZrDailyRewardManager::On2xClaim() {
  ZRDailyRewardUIItem* card = selectedItem.Get();
  // Tested before the offer so that no video is watched for nothing. GiveReward tests again,
  // because the day may be claimed while the video plays.
  if (!ClaimableNow(card)) {
    engine::Log::Info("ZrDailyRewardManager: no day is ready; no video is offered");
    return;
  }
  OfferRewardedVideo(*this, &ZrDailyRewardManager::OnRewardSuccess, MenuNoVideoPopup());
}

void ZrDailyRewardManager::OnRewardSuccess(bool success) {
  if (!success) return;
  GiveReward(true);
}

void ZrDailyRewardManager::GiveReward(bool is2X) {
  // Only the card ready now pays: a second tap, or a video that ends after the plain claim, finds it
  // claimed and pays nothing.
  ZRDailyRewardUIItem* card = selectedItem.Get();
  if (!ClaimableNow(card)) {
    engine::Log::Info("ZrDailyRewardManager: no day is ready to claim");
    return;
  }
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  // Leaves before any mark is written, so the day stays claimable.
  if (!holder) {
    engine::Log::Error("ZrDailyRewardManager: no player data to pay the daily reward into");
    return;
  }
  const int32_t day = card->dayNumber;
  ClaimPayment payment;
  // Doubling touches the gold alone; the items below are the same for both kinds of claim. A
  // negative amount becomes 0, which also skips the header count and the coin effect.
  payment.gold = static_cast<int32_t>(is2X ? card->Reward2xValue : card->RewardValue);
  if (payment.gold < 0) payment.gold = 0;
  if (card->itemRewardType != DAILY_REWARD_TYPE::GOLD) payment.items = ItemsOf(card->itemRewardType, card->CharacterID);
  // Read before the payment changes it, as the header's count needs the old amount.
  const int32_t before = holder->playerData.PlayerGold;
  // The day's marks and its payment reach the files so that a stopped game neither pays it twice nor loses it.
  ClaimLedger::Pay(*holder, payment, [&](engine::KeyValueStore&) {
    // After day 3 these leave "reward_claimed_3" at 1, the time at now and the last day at 3, so
    // day 4 is next and waits a whole day.
    ClaimDailyReward(day);
    SetLastClaimTime();
    SetLastClaimRewardDay(day);
  });
  if (payment.gold > 0) {
    CountHeaderGold(payment.gold, before);
    PlayCointEffect(card->rewardBtnTranform.Get());
  }
  // A doubled claim sends both events, a plain one only the first.
  SendEvent(EventCatalogue::ClaimDailyReward);
  if (is2X) SendEvent(EventCatalogue::RdDailyReward);
  selectedItem = nullptr;
  SetClaimButtons(false);
  CheckDailyReward();
  // Called by name, so it must stay in RegisterMethods. The check above can open the popup but
  // does not close it, hence this call.
  CallLater("DeActivatePopup", kCloseDelay);
}

void ZrDailyRewardManager::ClaimDailyReward(int32_t day) { Store().SetInt(ClaimedKey(day), 1); }

void ZrDailyRewardManager::SetLastClaimTime() { Store().SetString(kSignUpTime, engine::Time::Now().ToString()); }

void ZrDailyRewardManager::SetLastClaimRewardDay(int32_t day) { Store().SetInt(kLastClaimReward, day); }

void ZrDailyRewardManager::PlayCointEffect(engine::Node* rect) {
  engine::Node* effect = particle3d.Get();
  if (!effect || !rect) return;
  // Moved before it is activated, so the effect starts at the claimed card's button.
  effect->transform.SetPosition(rect->transform.position());
  effect->SetActive(true);
}

void ZrDailyRewardManager::DeActivatePopup() { node().SetActive(false); }

// Only the time moves; the claimed marks and the last day stay, so the day in turn becomes ready.
void ZrDailyRewardManager::SetDayTest() {
  Store().SetString(kSignUpTime, (engine::Time::Now() - engine::TimeSpan::FromDays(1)).ToString());
}
