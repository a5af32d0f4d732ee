#pragma once
// One stage of the survival ring. The rest of the class (kill target, animal spawning) comes with the
// survival stages feature.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class SurvivalLevel : public engine::Component {
  ENGINE_COMPONENT(SurvivalLevel)
 public:
  engine::Ref<engine::Node> playerSpawnPoint;  ///< the player's start pose on this stage
  bool continuosRunningMission = false;        ///< the stage's animals keep running their path
  int32_t runPointsLimit = 0;                  ///< run points a running animal may reach before the run fails (0: none)
  bool animalAttackMission = false;            ///< the stage's animals attack the player
};
