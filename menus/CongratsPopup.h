#pragma once
// The popup that pays the store's free gold after a watched video: its OK button grants `Reward` once
// per showing.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Label;
}  // namespace engine

class CongratsPopup : public engine::Component {
  ENGINE_COMPONENT(CongratsPopup)
 public:
  int32_t Reward = 50;
  engine::Ref<engine::Label> requiredCoins;

  static void RegisterMethods(engine::MethodTable& m);

  /// Shows the amount; the popup may grant once more.
  void OnEnable() override;
  /// Pays `Reward` (the header counts up a second later) and saves; a second press of the same
  /// showing pays nothing.
  void giveReward();

 private:
  bool given_ = false;
};
