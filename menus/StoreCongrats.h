#pragma once
// The OK button of the remove-ads popup: an outfit set (top, bottom and hat of one index) and gold.
// The set is a reward for a watched video, granted once per player: the claim is marked in the
// key-value store ("RemoveAdsSetClaimed") together with its payment, and a later press only closes
// the popup.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

class StoreCongrats : public engine::Component {
  ENGINE_COMPONENT(StoreCongrats)
 public:
  static constexpr const char* kClaimedKey = "RemoveAdsSetClaimed";

  int32_t goldAmount = 1000;
  int32_t rewardId = 0;  ///< item index in the three outfit lists

  static void RegisterMethods(engine::MethodTable& m);

  /// A rewarded video for the set (the no-video object when none is ready); once the set was granted
  /// the popup just closes.
  void OkRemoveAdsPopuButton();
  /// End of the video: a watched one grants the set, once.
  void OnRewardSuccess(bool isSuccess);
  /// True once the set was granted.
  static bool Claimed();
};
