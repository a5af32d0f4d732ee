#pragma once
// A trigger placed on a jeep's route through a hunting level: when the jeep passes it, the listed
// animals start their attack runs; the final point of the route wins the level when anything passes.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"

class AnimalController;

class AttackTrigger : public engine::Component {
  ENGINE_COMPONENT(AttackTrigger)
 public:
  std::vector<engine::Ref<AnimalController>> animalControllers;  ///< animals whose attack runs it starts, in order
  bool isFinalPoint = false;                                      ///< passing it wins the level

  void OnTriggerBegin(engine::Collider& other) override;
};
