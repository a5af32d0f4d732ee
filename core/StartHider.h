#pragma once
// A trigger that switches its own object off when the player's collider enters it.
#include "engine/Component.h"

class StartHider : public engine::Component {
  ENGINE_COMPONENT(StartHider)
 public:
  void OnTriggerBegin(engine::Collider& other) override;
};
