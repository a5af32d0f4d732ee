#pragma once
// Switches a list of objects off on its first frame.
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class HideAndShow : public engine::Component {
  ENGINE_COMPONENT(HideAndShow)
 public:
  std::vector<engine::Ref<engine::Node>> ToHide;

  void OnFirstFrame() override;
};
