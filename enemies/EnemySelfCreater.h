#pragma once
// Creates one enemy from a template referenced directly (no background load), one unit above itself.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class EnemySelfCreater : public engine::Component {
  ENGINE_COMPONENT(EnemySelfCreater)
 public:
  engine::Ref<engine::Node> enemy;  ///< template to copy

  /// Copies `enemy` at the component's position plus one metre up, with its rotation.
  void OnFirstFrame() override;
};
