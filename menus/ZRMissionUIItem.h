#pragma once
// One row of the missions panel: the goal's picture, text, progress and rewards, a claim button and a
// claim-after-video button for the higher amount. A goal pays once, whichever row or button claims it.
#include <cstdint>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "menus/ZRMission.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine
class ZRMissionManager;

class ZRMissionUIItem : public engine::Component {
  ENGINE_COMPONENT(ZRMissionUIItem)
 public:
  ZRMission missionItem;                       ///< the goal shown
  engine::Ref<engine::Image> rewardImage;      ///< the kind's picture
  engine::Ref<engine::Image> rewardFillImage;  ///< progress bar
  engine::Ref<engine::Label> rewardDisTex;     ///< description
  engine::Ref<engine::Label> rewardCounTex;    ///< "count/target"
  engine::Ref<engine::Label> rewardAmountTex;  ///< plain reward
  engine::Ref<engine::Label> reward2xAmountTex;  ///< reward after a video
  engine::Ref<engine::Button> getRewardBtn;    ///< claim
  engine::Ref<engine::Button> get2XRewardBtn;  ///< claim after a video
  engine::Color textColor{0.5f, 0.5f, 0.5f, 1};  ///< colour of amounts that cannot be claimed
  engine::Ref<engine::Node> collected;         ///< shown once claimed
  engine::Ref<ZRMissionManager> zRMissionManager;  ///< the panel (found in the parents)
  engine::Ref<engine::Node> rewardBtnTranform;     ///< where the coin effect of a claim starts
  engine::Ref<engine::Node> reward2xBtnTranform;   ///< where the coin effect of a video claim starts
  bool isInitialized = false;                  ///< drawn once

  static void RegisterMethods(engine::MethodTable& m);

  /// Draws the row.
  void OnFirstFrame() override;
  /// Redraws the row each time it is shown again.
  void OnEnable() override;

  /// Draws the goal, its progress and whether it can be claimed.
  void SetData();
  /// Claim button: pays `reward`.
  void OnClaim();
  /// Video button: a rewarded video, and `reward2x` when it ends with success; without a video ready
  /// the no-video popup shows and nothing is paid.
  void On2xClaim();
  /// End of the video: pays `reward2x` on success.
  void OnRewardSuccess(bool success);

 private:
  /// Pays the goal once: gold count-up, record, claim flag, coin effect, then the panel's recount.
  /// Nothing when the goal is claimed already or not reached.
  void GiveReward(bool is2X);
  void ShowClaimed();
};
