#pragma once
// Hides a crosshair object while this object is switched on, and shows it again when it goes off.
#include "engine/Component.h"
#include "engine/Node.h"

class CrosshairOff : public engine::Component {
  ENGINE_COMPONENT(CrosshairOff)
 public:
  engine::Ref<engine::Node> Crosshair;  ///< the crosshair object

  void OnEnable() override;
  void OnDisable() override;
};
