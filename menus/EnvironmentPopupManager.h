#pragma once
// The environment unlock popup: the chosen environment's price.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Label;
}

class EnvironmentPopupManager : public engine::Component {
  ENGINE_COMPONENT(EnvironmentPopupManager)
 public:
  engine::Ref<engine::Label> requiredCoins;

  void OnEnable() override;
};
