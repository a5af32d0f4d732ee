/*
 * Grants a one-time set of items and gold after a watched video. A stored mark decides what the
 * button does: offer the video while it is unset, close the popup afterwards.
 */
#include "menus/StoreCongrats.h"

#include "core/ClaimLedger.h"
#include "core/PlayerDataController.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "menus/MainMenuManager.h"
#include "menus/RewardedVideo.h"

void StoreCongrats::RegisterMethods(engine::MethodTable& m) {
  m.Add("OkRemoveAdsPopuButton", &StoreCongrats::OkRemoveAdsPopuButton);
  m.Add("OnRewardSuccess", &StoreCongrats::OnRewardSuccess);
}

bool StoreCongrats::Claimed() { return engine::KeyValueStore::Instance().GetInt(kClaimedKey) == 1; }

void StoreCongrats::OkRemoveAdsPopuButton() {
  MainMenuManager* menu = MainMenuManager::Instance.Get();
  if (Claimed()) {
    if (menu) menu->CloseSubMenu();
    return;
  }
  OfferRewardedVideo(*this, &StoreCongrats::OnRewardSuccess, MenuNoVideoPopup());
}

void StoreCongrats::OnRewardSuccess(bool isSuccess) {
  // The mark is checked again because the press checked it before the video, and another video may
  // have granted the set since.
  if (!isSuccess || Claimed()) return;
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) {
    engine::Log::Error("StoreCongrats: no player data to grant the outfit set into");
    return;
  }
  using List = ClaimItem::List;
  // One index serves all three lists, so rewardId must be a valid item in each.
  const ClaimPayment payment{goldAmount, {{List::Top, rewardId, true}, {List::Bottom, rewardId, true}, {List::Hat, rewardId, true}}};
  // The mark is set inside the ledger's callback so that it belongs to the payment.
  ClaimLedger::Pay(*holder, payment, [](engine::KeyValueStore& store) { store.SetInt(kClaimedKey, 1); });
  if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->AddGold(goldAmount);
}
