#pragma once
// The gauge's video button: its label shows the gold the needle's sector would pay, every frame, so
// the offer follows the needle and freezes when it stops; the button on its node greys out once the
// gauge pays.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Label;
}
class RewardGageSystem;

class WatchVideoButton : public engine::Component {
  ENGINE_COMPONENT(WatchVideoButton)
 public:
  engine::Ref<RewardGageSystem> rewardGage;    ///< the gauge
  engine::Ref<engine::Label> coinAmountText;   ///< the coin label

  static void RegisterMethods(engine::MethodTable& m);

  /// The label shows the gauge's GetRewardCoins(); the button is interactable until the gauge pays.
  void OnFrame() override;
  /// The button's click: the gauge's video offer.
  void ButtonClickedCallback();
};
