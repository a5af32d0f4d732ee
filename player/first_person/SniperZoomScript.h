#pragma once
// Scene data of the sniper view: the interface groups and meshes it concerns. It does nothing.
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class SniperZoomScript : public engine::Component {
  ENGINE_COMPONENT(SniperZoomScript)
 public:
  std::vector<engine::Ref<engine::Node>> UI;
  std::vector<engine::Ref<engine::Node>> meshesToDisable;
};
