#pragma once
// Switches a crosshair object on whenever this object is switched on.
#include "engine/Component.h"
#include "engine/Node.h"

class CrosshairOn : public engine::Component {
  ENGINE_COMPONENT(CrosshairOn)
 public:
  engine::Ref<engine::Node> Crosshair;  ///< the crosshair object

  void OnEnable() override;
};
