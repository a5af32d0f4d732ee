#pragma once
// One playable level of a gameplay scene: an inactive object whose children are the level's waves,
// markers and props, and whose fields are the level's mission flags, time limit, spawn pose, animals
// and objectives. The level manager activates the one being played.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "levels/ObjectiveAnimals.h"

class AnimalController;
class ZRStoryController;

class Level : public engine::Component {
  ENGINE_COMPONENT(Level)
 public:
  /// Underwater environment (and skybox) of a level of the underwater scene.
  enum class UnderWaterEnvironments : int32_t { Env1 = 0, Env2 = 1, Env3 = 2, Env4 = 3 };

  bool isTimedMission = false;           ///< the level timer counts `levelTime`
  bool isPathLoopable = true;            ///< animal paths loop
  bool continuosRunningMission = false;  ///< animals keep running; waves set the kill target
  bool animalAttackMission = false;      ///< animals get attack runs and attack the player
  bool escapeAttackMission = false;      ///< an attack run ends without an attack
  bool huntAnimalAttackMission = false;  ///< animals are provoked into attacking after the briefing
  bool IsSaveMission = false;            ///< killed animals are removed instead of respawned
  bool showDummyAnimals = false;         ///< decoration animals are created at their spawn points
  bool isMachineGunLevel = false;        ///< the wave HUD hides its back-to-gun button
  bool isEndlessMission = false;         ///< the player takes cover at once under `EndlessParent`
  bool arrowsDisabled = false;           ///< hides the arrow-strike button
  bool airstrikeDisabled = false;        ///< hides the air-strike button
  bool rpgDisabled = false;              ///< hides the rocket button
  engine::Ref<engine::Node> EndlessParent;  ///< parent of the player rig in an endless level
  float levelTime = 0;                   ///< time limit of a timed level, seconds
  int32_t RegisterEnemyToKill = 0;       ///< kill target of a continuously running wave level
  int32_t runPointsLimit = 0;            ///< run points a fleeing animal may reach before the level fails
  int32_t waypointDurationTime = 0;      ///< seconds for a running animal's whole path
  std::vector<engine::Ref<engine::Node>> ObjectsToHide;  ///< hidden on the level's first frame
  engine::Ref<engine::Node> objectiveCamForFishes;       ///< objective camera of the underwater levels
  UnderWaterEnvironments environmentNumber = UnderWaterEnvironments::Env1;  ///< underwater environment
  engine::Ref<ZRStoryController> zRStoryController;      ///< the level's story cut-scene
  engine::Ref<engine::Node> playerSpwanPoint;            ///< player spawn pose
  engine::Ref<engine::Node> playerLookAtPosition;        ///< point the player faces at spawn
  std::vector<engine::Ref<engine::Node>> attackWayPointsList;    ///< attack-run roots, one per animal
  std::vector<engine::Ref<engine::Node>> wayPointsForThatLevel;  ///< path roots, one per animal
  std::vector<engine::Ref<engine::Node>> animals;                ///< animal templates, one per path
  std::vector<engine::Ref<engine::Node>> dummyAnimals;           ///< decoration templates, one per point
  std::vector<engine::Ref<engine::Node>> dummyAnimalsSpawnPoints;  ///< decoration spawn points
  ::ObjectiveAnimals ObjectiveAnimals;   ///< target species of the objective camera
  bool isInfraredMission = false;        ///< the objective camera uses its infrared view
  std::vector<engine::Ref<AnimalController>> spawnedAnimals;  ///< animals of a hunt-attack level
  std::string missionStatement;          ///< briefing text
  engine::Ref<engine::Node> MissionInfoPanel;  ///< the HUD's briefing panel, copied when enabled

  static void RegisterMethods(engine::MethodTable& m);

  /// Takes the HUD's briefing panel and the game-wide mission objective.
  void OnEnable() override;
  /// Creates the decoration animals, then hides `ObjectsToHide`.
  void OnFirstFrame() override;

  /// Creates the level's animals, one per path, with their way points in place.
  void InstantiateAnimals();
  /// Starts the objective camera through the level manager.
  void ObjectiveCamDelay();

  /// True when a fleeing animal with `runPoints` run points has reached the level's limit. A limit of
  /// 0 or less is no limit: a level that sets none never fails on run points.
  bool RunPointsLimitReached(int32_t runPoints) const { return RunPointsLimitReached(runPointsLimit, runPoints); }
  /// The same rule for any holder of a run-point limit (a survival stage too).
  static bool RunPointsLimitReached(int32_t limit, int32_t runPoints) { return limit > 0 && runPoints >= limit; }
};
