#pragma once
// The out-of-cash popup: the gold the chosen environment still needs and the gold the player has.
// Closed over the level selection, it hands back to the gun popup.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

class OutOfCashMenu : public engine::Component {
  ENGINE_COMPONENT(OutOfCashMenu)
 public:
  engine::Ref<engine::Label> totalCoins;
  engine::Ref<engine::Label> requiredCoins;
  engine::Ref<engine::Node> LevelSelection;  ///< the level selection menu

  void OnEnable() override;
  void OnDisable() override;
};
