#pragma once
// Shows its smoke while it is enabled.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Node;
}

class StartMenuCtrl : public engine::Component {
  ENGINE_COMPONENT(StartMenuCtrl)
 public:
  engine::Ref<engine::Node> Smoke;

  void OnEnable() override;
  void OnDisable() override;
};
