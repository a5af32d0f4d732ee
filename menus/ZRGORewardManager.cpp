/*
 * Counts a win toward the current item reward each time the panel is enabled, animates the
 * progress picture and, at the target, offers the item for a rewarded video. OnEnable picks the
 * reward and stores its index in current_, which the later claim reads back. The timed close, a
 * refusal and the end of a video all leave through OnLoseIt, which hands over to the HUD. A
 * successful claim first passes through Grant, which unlocks and selects the item in the player
 * record and saves it.
 */
#include "menus/ZRGORewardManager.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "levels/HudMenuManager.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"
#include "services/EventCatalogue.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

void ShowImage(const engine::Ref<engine::Image>& image, bool show) {
  if (engine::Image* i = image.Get()) i->node().SetActive(show);
}

void SendEvent(const std::string& name) {
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent(name);
}

}  // namespace

void ZRGORewardManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnLoseIt", &ZRGORewardManager::OnLoseIt);
  m.Add("OnClaim", &ZRGORewardManager::OnClaim);
  m.Add("OnClaimSuccess", &ZRGORewardManager::OnClaimSuccess);
  m.Add("SelectItem", &ZRGORewardManager::SelectItem);
}

// Tab name and id together identify a reward, so two list entries with the same pair would share
// one count and one offer mark.
std::string ZRGORewardManager::Key(const char* prefix, const ZRGORewardDetails& reward) {
  return std::string(prefix) + std::string(ArmoryTabName(reward.rewardType)) + std::to_string(reward.rewardId);
}

const ZRGORewardDetails* ZRGORewardManager::currentRewardDetails() const {
  if (current_ < 0 || current_ >= static_cast<int>(rewardDetails.size())) return nullptr;
  return &rewardDetails[static_cast<size_t>(current_)];
}

void ZRGORewardManager::OnEnable() {
  engine::Time::SetTimeScale(1);
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  current_ = -1;
  for (size_t i = 0; i < rewardDetails.size(); ++i) {
    if (store.GetInt(Key(IsClaimed, rewardDetails[i])) == 0) {
      current_ = static_cast<int>(i);
      break;
    }
  }
  const ZRGORewardDetails* reward = currentRewardDetails();
  if (!reward) {
    // Every reward has been offered: straight on to the level-end menu.
    SetShown(claimObject, false);
    // current_ is still -1 here, so no reward is counted; the panel closes within its own
    // OnEnable, and the event below is still sent.
    OnLoseIt();
  } else {
    // With a target of 3, the first two wins store 1 and 2 and close by timer; the third stores 3
    // and makes the offer.
    const int32_t progress = store.GetInt(Key(GOREWARD, *reward)) + 1;
    store.SetInt(Key(GOREWARD, *reward), progress);
    const bool offer = progress >= reward->targetCount;
    // The offer is made once, taken or not: the next win counts toward the next reward.
    if (offer) store.SetInt(Key(IsClaimed, *reward), 1);
    store.Save();  // the count and the offer reach the file together
    SetShown(claimObject, offer);
    // The call goes by name, so it depends on the OnLoseIt entry in RegisterMethods. The delay
    // covers the whole fill plus the pause after it.
    if (!offer) CallLater("OnLoseIt", fillBarAnimTime + kCloseAfterFill);
    ShowPicture(*reward, progress);
  }
  SendEvent(EventCatalogue::LevelEvent(MConstants::CurrentLevelNumber, "WaveReward"));
}

void ZRGORewardManager::ShowPicture(const ZRGORewardDetails& reward, int32_t progress) {
  ShowImage(rewardImageBg, false);
  ShowImage(rewardImageBgCh, false);
  const bool gun = reward.rewardType == ARMORY_TABS::WEAPON;
  const engine::Ref<engine::Image>& back = gun ? rewardImageBg : rewardImageBgCh;
  const engine::Ref<engine::Image>& fill = gun ? rewardImageFG : rewardImageFGCh;
  ShowImage(back, true);
  for (engine::Image* image : {back.Get(), fill.Get()}) {
    if (!image) continue;
    image->sprite = reward.rewardSprite;
    image->SetNativeSize();
  }
  if (!fill || !percentText) {
    engine::Log::Error("ZRGORewardManager: no picture or percent label to fill");
    return;
  }
  // The bar runs from the previous win's share to this one's: progress 2 of 4 fills from 0.25 to
  // 0.5. A target of zero or less divides by 1 instead.
  const float target = static_cast<float>(reward.targetCount > 0 ? reward.targetCount : 1);
  StartRoutine(MConstants::FillBar(fill, fillBarAnimTime, static_cast<float>(progress - 1) / target,
                                   static_cast<float>(progress) / target, percentText, fillBarAudio));
}

void ZRGORewardManager::OnLoseIt() {
  // Drops a timed close that is still pending, so that closing by hand does not open the level-end
  // menu a second time.
  CancelCalls("OnLoseIt");
  node().SetActive(false);
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->GameOverByRewardMenu();
}

void ZRGORewardManager::OnClaim() {
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads || !ads->isAdReady()) {
    // The panel stays open behind the popup, so the claim can be tried again.
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->noVideoPopup, true);
    return;
  }
  // The video ends later, when the panel may already be gone; the handle lets the callback check
  // for that, where a raw pointer could dangle.
  engine::Ref<ZRGORewardManager> self(this);
  ads->ShowRewardBasedVideo([self](bool success) {
    if (ZRGORewardManager* panel = self.Get()) panel->OnClaimSuccess(success);
  });
}

void ZRGORewardManager::OnClaimSuccess(bool isSuccess) {
  if (isSuccess) {
    // The reward is found through current_, not the store, where it was marked as offered before
    // the video began.
    if (const ZRGORewardDetails* reward = currentRewardDetails()) Grant(*reward);
  }
  OnLoseIt();
}

// Each failed check returns before the record is changed or saved; the caller closes the panel all
// the same.
void ZRGORewardManager::Grant(const ZRGORewardDetails& reward) {
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  if (!holder) {
    engine::Log::Error("ZRGORewardManager: no player data to grant the reward into");
    return;
  }
  PlayerDataSerializeable& record = holder->playerData;
  const bool gun = reward.rewardType == ARMORY_TABS::WEAPON;
  auto& list = gun ? record.gunsList : record.characterTopList;
  const auto id = static_cast<size_t>(reward.rewardId);
  if (!list || reward.rewardId < 0 || id >= list->size()) {
    engine::Log::Error("ZRGORewardManager: the record has no ", gun ? "gun " : "top ", reward.rewardId);
    return;
  }
  (*list)[id].isLocked = false;
  // SelectItem works on whatever list this member points to, so it is set just for the call.
  tabItemDataList = &*list;
  SelectItem(reward.rewardId);
  tabItemDataList = nullptr;  // the list belongs to the record, which may replace it
  if (gun) {
    record.CurrentSelectedPrimaryGun = reward.rewardId;
  } else {
    record.selectedSkin = reward.rewardId;
    // The outfit comes whole: the bottom of the same index is worn and unlocked with the top, so the
    // record never selects a locked bottom (an index the bottoms do not have leaves them alone).
    if (auto& bottoms = record.characterBottomList; bottoms && id < bottoms->size()) {
      (*bottoms)[id].isLocked = false;
      record.selectedArrow = reward.rewardId;
      tabItemDataList = &*bottoms;
      SelectItem(reward.rewardId);
      tabItemDataList = nullptr;
    }
  }
  // Saved once, after the unlock and both selections, so they are written together.
  holder->Save();
  SendEvent(gun ? "RD_GunClaim" : "RD_CharacterClaim");
}

// Clears every entry first, so an index outside the list leaves nothing selected; without a list
// nothing happens.
void ZRGORewardManager::SelectItem(int currentItem) {
  if (!tabItemDataList) return;
  for (PlayerItemData& item : *tabItemDataList) item.isSelected = false;
  if (currentItem >= 0 && static_cast<size_t>(currentItem) < tabItemDataList->size()) {
    (*tabItemDataList)[static_cast<size_t>(currentItem)].isSelected = true;
  }
}
