#pragma once
// A trigger that switches on another trigger (the kit's edge climb) when something enters it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/BoxCollider.h"

class EdgeClimbTriggerActivate : public engine::Component {
  ENGINE_COMPONENT(EdgeClimbTriggerActivate)
 public:
  engine::Ref<engine::BoxCollider> triggerToActivate;

  void OnTriggerBegin(engine::Collider& /*other*/) override {
    if (engine::BoxCollider* trigger = triggerToActivate.Get()) trigger->SetEnabled(true);
  }
};
