#pragma once
// The seven-day daily reward of the menu scene: seven day cards, claimed once each and in order, each
// at least 24 hours after the claim before it; a rewarded video pays the doubled gold. The main menu
// runs the check when it starts, and the popup opens by itself when a day is ready. The state lives in
// the key-value store: "sign_up_time" (the last claim's date and time), "reward_claimed_" + day and
// "LastClaimReward" (the last day claimed).
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {
class Button;
}  // namespace engine
class ZRDailyRewardUIItem;

class ZrDailyRewardManager : public engine::Component {
  ENGINE_COMPONENT(ZrDailyRewardManager)
 public:
  static constexpr const char* kSignUpTime = "sign_up_time";
  static constexpr const char* kRewardClaimed = "reward_claimed_";
  static constexpr const char* kLastClaimReward = "LastClaimReward";
  /// Seconds from a claim to the popup closing.
  static constexpr float kCloseDelay = 2.0f;

  engine::Ref<engine::Button> btnClaim;       ///< the claim button
  engine::Ref<engine::Button> btnVideoClaim;  ///< the doubled claim's video button; live with btnClaim
  engine::Ref<ZRDailyRewardUIItem> selectedItem;  ///< the card that can be claimed now
  std::vector<engine::Ref<ZRDailyRewardUIItem>> dailyRewardItems;  ///< the seven cards
  engine::Ref<engine::Node> dailyRewardPopup;  ///< the popup
  engine::Ref<engine::Node> particle3d;        ///< flying-coins effect

  static void RegisterMethods(engine::MethodTable& m);

  /// The banner goes while the popup is up and comes back after.
  void OnEnable() override;
  void OnDisable() override;

  /// Refreshes every card and opens the popup when a day is ready.
  void CheckDailyReward();
  /// Whole days since the last claim; the first check ever takes the last claim as a day ago.
  int GetDaysSinceLastReward();
  bool IsDailyRewardReadyToCollect(int32_t day);
  bool IsDailyRewardClaimed(int32_t day);
  int32_t GetLastClaimReward();

  /// The claim button: claims the ready day with its plain gold.
  void OnClaimReward();
  /// The video button: a rewarded video for the ready day's doubled gold (the no-video popup when none
  /// is ready); nothing while no day is ready.
  void On2xClaim();
  /// End of the video: claims with the doubled gold when it was watched.
  void OnRewardSuccess(bool success);

  /// Claims the ready day: its gold, its item, its marks, paid exactly once; then the check again and
  /// the popup closes after kCloseDelay seconds.
  void GiveReward(bool is2X);
  void ClaimDailyReward(int32_t day);
  void SetLastClaimTime();
  void SetLastClaimRewardDay(int32_t day);
  void PlayCointEffect(engine::Node* rect);
  /// Hides the popup.
  void DeActivatePopup();
  /// Test aid: stores now minus one day as the last claim, so the next day is ready.
  void SetDayTest();

 private:
  void SetClaimButtons(bool live);
  /// `card` is the day in turn, not claimed, and a day has passed since the last claim.
  bool ClaimableNow(const ZRDailyRewardUIItem* card);
};
