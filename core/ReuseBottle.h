#pragma once
// On a thrown bottle: when it hits anything it rejoins its thrower's pool and switches itself off.
#include "engine/Component.h"
#include "engine/Object.h"

class ThrowBottles;

class ReuseBottle : public engine::Component {
  ENGINE_COMPONENT(ReuseBottle)
 public:
  engine::Ref<ThrowBottles> bottlesList;

  void OnContactBegin(const engine::Contact& contact) override;
};
