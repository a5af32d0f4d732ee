#pragma once
// One stage of the survival ring. The rest of the class (kill target, animal spawning) comes with the
// survival stages feature.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class SurvivalLevel : public engine::Component {
  ENGINE_COMPONENT(SurvivalLevel)
 public:
  engine::Ref<engine::Node> playerSpawnPoint;  ///< the player's start pose on this stage
  bool animalAttackMission = false;            ///< the stage's animals attack the player
};
