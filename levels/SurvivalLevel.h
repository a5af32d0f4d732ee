#pragma once
// One stage of the survival ring. When the stage object becomes active it waits a moment (a short one
// on the first stage, a longer one on the others, so the player has arrived) and then sets the HUD's
// kill target and creates the stage's animals, one per path root: attacking animals on the first
// roots of an attack stage, ordinary ones on the rest. The ring removes a stage's animals once the
// player has moved on.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class SurvivalLevel : public engine::Component {
  ENGINE_COMPONENT(SurvivalLevel)
 public:
  /// Seconds from activation to the animals of the first stage.
  static constexpr float kFirstStageDelay = 0.2f;
  /// Seconds from activation to the animals of any other stage.
  static constexpr float kStageDelay = 2.5f;
  /// Seconds after DestroyAnimals at which the listed animals go.
  static constexpr float kDestroyStep = 0.2f;
  /// Lowest index of `attackingAnimals` an attack stage picks from.
  static constexpr int kFirstAttackingTemplate = 3;

  engine::Ref<engine::Node> playerSpawnPoint;  ///< the player's start pose on this stage
  int32_t RegisterEnemyToKill = 0;             ///< kills needed to finish the stage
  bool continuosRunningMission = false;        ///< the stage's animals keep running their path
  bool animalAttackMission = false;            ///< the stage sends attacking animals
  int32_t attackingAnimalsCount = 0;           ///< path roots (the first ones) that get an attacking animal
  int32_t runPointsLimit = 0;                  ///< run points a running animal may reach before the run fails (0: none)
  engine::Ref<engine::Node> attackWayPoints;   ///< root of the attack run given to attacking animals
  std::vector<engine::Ref<engine::Node>> wayPointsForThatLevel;  ///< path roots; one animal each
  /// Seconds after an attacking animal is created before it sets off on its attack run (0: it waits
  /// for something in the scene to send it).
  float attackStartSeconds = 0;
  std::vector<engine::Ref<engine::Node>> _animalsList;  ///< animals this stage has created (never pruned)

  static void RegisterMethods(engine::MethodTable& m);

  /// Schedules the spawning: kFirstStageDelay on the ring's first stage, kStageDelay otherwise.
  void OnEnable() override;

  /// Sets the HUD's kill target and creates the stage's animals.
  void InstantiateAnimals();
  /// Removes every listed animal that still exists, kDestroyStep later.
  void DestroyAnimals();

 private:
  engine::Node* Spawn(engine::Node& templ, int root, bool attacker);
};
