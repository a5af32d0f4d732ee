#pragma once
// The rank-up popup: shows the next rank and its gold; OK grants both once per showing.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Label;
}  // namespace engine

class LevelUpMenuManager : public engine::Component {
  ENGINE_COMPONENT(LevelUpMenuManager)
 public:
  int32_t Reward = 50;
  engine::Ref<engine::Label> requiredCoins;
  engine::Ref<engine::Label> rankText;

  static void RegisterMethods(engine::MethodTable& m);

  /// Shows the gold and the rank after this one; the popup may grant once more.
  void OnEnable() override;
  /// `Reward` gold and one rank up, saved; a second press of the same showing grants nothing.
  void giveReward();

 private:
  bool given_ = false;
};
