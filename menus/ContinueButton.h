#pragma once
// The gauge's continue button: its label shows the level's gold unchanged, every frame.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Label;
}
class RewardGageSystem;

class ContinueButton : public engine::Component {
  ENGINE_COMPONENT(ContinueButton)
 public:
  engine::Ref<RewardGageSystem> rewardGage;    ///< the gauge
  engine::Ref<engine::Label> coinAmountText;   ///< the coin label

  /// The label shows the gauge's earnedCoins.
  void OnFrame() override;
};
