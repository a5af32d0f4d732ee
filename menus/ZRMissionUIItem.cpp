/*
 * Draws one goal of the missions panel and pays it out on a tap or after a rewarded video. SetData
 * rebuilds the row from the stored counter and claim flag, which it reads through
 * ZRMissionManager, so the row keeps no progress of its own. OnClaim goes straight to GiveReward,
 * while On2xClaim gets there through the video's callback and OnRewardSuccess. GiveReward reads
 * the stored state again, pays through ClaimLedger and then lets the panel recount and redraw its
 * rows.
 */
#include "menus/ZRMissionUIItem.h"

#include <algorithm>

#include "core/ClaimLedger.h"
#include "core/PlayerDataController.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/HeaderGold.h"
#include "menus/MainMenuManager.h"
#include "menus/NumberAnimatorScript.h"
#include "menus/ZRMissionManager.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"
#include "services/EventCatalogue.h"

namespace {

void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
  if (button) button->interactable = value;
}

void SetColor(const engine::Ref<engine::Label>& label, const engine::Color& color) {
  if (label) label->color = color;
}

void SendEvent(std::string_view name) {
  if (EventAnalyticsScript::instance) EventAnalyticsScript::instance->AddAnalyticsEvent(name);
}

}  // namespace

void ZRMissionUIItem::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnClaim", &ZRMissionUIItem::OnClaim);
  m.Add("On2xClaim", &ZRMissionUIItem::On2xClaim);
  m.Add("SetData", &ZRMissionUIItem::SetData);
}

void ZRMissionUIItem::OnFirstFrame() {
  SetData();
  isInitialized = true;
}

void ZRMissionUIItem::OnEnable() {
  // Until OnFirstFrame has drawn the row this does nothing; later showings pick up counts that
  // changed while it was hidden.
  if (isInitialized) SetData();
}

void ZRMissionUIItem::SetData() {
  zRMissionManager = GetComponentInParent<ZRMissionManager>(true);
  // A negative kind would turn into a huge index here and fail the size check below, so the
  // picture stays as it was.
  const auto kind = static_cast<size_t>(missionItem.itemMission);
  if (rewardImage && zRMissionManager && kind < zRMissionManager->missionSprites.size()) {
    rewardImage->sprite = zRMissionManager->missionSprites[kind];
    rewardImage->SetNativeSize();
  }
  if (rewardDisTex) rewardDisTex->text = missionItem.rewardDis;
  if (rewardAmountTex) rewardAmountTex->text = engine::ToText(missionItem.reward);
  if (reward2xAmountTex) reward2xAmountTex->text = engine::ToText(missionItem.reward2x);

  const int32_t target = missionItem.countToGetreward;
  const int32_t count = ZRMissionManager::getMissionCount(missionItem);
  // The upper bound is kept at 0 or more because std::clamp needs a low bound that does not exceed
  // the high one. With a target of 5, a count of 7 shows 5/5 and a count of 3 shows 3/5 with the
  // bar at 0.6.
  const int32_t shown = std::clamp(count, 0, std::max(target, 0));
  if (rewardCounTex) rewardCounTex->text = engine::ToText(shown) + "/" + engine::ToText(target);
  if (rewardFillImage) {
    // A target of 0 or less gives a full bar instead of a division by zero.
    rewardFillImage->SetFillAmount(target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 1.0f);
  }

  if (ZRMissionManager::IsItemClaimed(missionItem)) {
    ShowClaimed();
    return;
  }
  if (collected) collected->SetActive(false);
  const bool claimable = count >= target;
  SetInteractable(getRewardBtn, claimable);
  SetInteractable(get2XRewardBtn, claimable);
  const engine::Color amountColor = claimable ? engine::Color::White() : textColor;
  SetColor(rewardAmountTex, amountColor);
  SetColor(reward2xAmountTex, amountColor);
}

// Changes only the buttons, colours and the mark; texts and bar stay as SetData last drew them.
void ZRMissionUIItem::ShowClaimed() {
  SetInteractable(getRewardBtn, false);
  SetInteractable(get2XRewardBtn, false);
  SetColor(rewardAmountTex, textColor);
  SetColor(reward2xAmountTex, textColor);
  if (collected) collected->SetActive(true);
}

void ZRMissionUIItem::OnClaim() { GiveReward(false); }

void ZRMissionUIItem::On2xClaim() {
  if (!AdsManager::instance || !AdsManager::instance->isAdReady()) {
    if (MainMenuManager::Instance && MainMenuManager::Instance->noVideoPopup) {
      MainMenuManager::Instance->noVideoPopup->SetActive(true);
    } else {
      engine::Log::Error("ZRMissionUIItem: no video ready and no popup to say so");
    }
    return;
  }
  // The row may be gone when the video ends (a scene change); the handle then reads absent.
  engine::Ref<ZRMissionUIItem> self(this);
  AdsManager::instance->ShowRewardBasedVideo([self](bool success) {
    if (self) self->OnRewardSuccess(success);
  });
}

void ZRMissionUIItem::OnRewardSuccess(bool success) {
  // A failed video leaves the claim flag unset, so the goal can still be claimed.
  if (!success) return;
  GiveReward(true);
  SendEvent(EventCatalogue::RdMission);
}

void ZRMissionUIItem::GiveReward(bool is2X) {
  // Claim flags are per kind: another row of the same kind, a second tap or a video that ends after
  // a plain claim must not pay the goal again.
  if (ZRMissionManager::IsItemClaimed(missionItem) ||
      ZRMissionManager::getMissionCount(missionItem) < missionItem.countToGetreward) {
    SetData();
    return;
  }
  if (!PlayerDataController::Instance) {
    engine::Log::Error("ZRMissionUIItem: no player data to pay the mission into");
    return;
  }
  const int32_t amount = is2X ? missionItem.reward2x : missionItem.reward;
  // Has to be read before the payment, as CountHeaderGold takes the balance from before it.
  const int32_t before = PlayerDataController::Instance->playerData.PlayerGold;
  // The claim flag and the gold reach the files so that a stopped game neither pays it twice nor loses it.
  const std::string claimed = ZRMissionManager::IsClaimed + std::string(MissionName(missionItem.itemMission));
  ClaimLedger::Pay(*PlayerDataController::Instance, {amount, {}},
                   [&](engine::KeyValueStore& store) { store.SetInt(claimed, 1); });
  CountHeaderGold(amount, before);

  if (zRMissionManager) zRMissionManager->PlayCointEffect((is2X ? reward2xBtnTranform : rewardBtnTranform).Get());
  SendEvent(EventCatalogue::ClaimMission);
  ShowClaimed();
  // CheckNoMissionComplete may rotate the daily set and put its counters and flags back to 0, so
  // the redraw comes after it.
  if (zRMissionManager) {
    zRMissionManager->CheckNoMissionComplete();
    zRMissionManager->RefreshRows();
  }
}
