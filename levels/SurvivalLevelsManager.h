#pragma once
// The survival scene's ring of stages. It activates the current stage when it is created; when the
// HUD reports a stage's kill target reached it moves the ring on (after the last stage comes the
// first), activates the new stage and 2 s later sends the player walking and turning to the new
// stage's point, removing the animals of the stage he left. A stage change runs once: kills that
// arrive while the next stage has not spawned yet (two in one frame, a late report) count for the
// run but do not move the ring again.
#include <vector>

#include "core/MConstants.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "levels/SurvivalLevel.h"

class SurvivalLevelsManager : public engine::Component {
  ENGINE_COMPONENT(SurvivalLevelsManager)
 public:
  /// Before the player placer, which puts the player at the first stage's point when it is created.
  static constexpr int ExecutionOrder = -20;
  /// Seconds from a stage change to the walk to the next point.
  static constexpr float kMoveDelay = 2.0f;

  /// The scene's ring; set when it is created (the last one created wins).
  static inline engine::Ref<SurvivalLevelsManager> instance;

  std::vector<engine::Ref<SurvivalLevel>> survivalLevels;  ///< the stages, in ring order
  int currentSurvivalLevel = 0;                            ///< index of the active stage
  engine::Ref<engine::Node> nextPoint;                     ///< the point the player walks and turns to
  std::vector<engine::Ref<engine::Node>> animals;           ///< animal templates of the ordinary stages
  std::vector<engine::Ref<engine::Node>> attackingAnimals;  ///< animal templates of the attack stages (from index 3)
  engine::Ref<engine::Node> weaponCamera;  ///< first-person weapon camera, switched off by a killing animal
  engine::Ref<engine::Node> cfUi;          ///< touch controls, hidden by a killing animal
  engine::Ref<engine::Node> fpBody;        ///< first-person body, hidden by a killing animal

  static void RegisterMethods(engine::MethodTable& m);

  /// Takes the ring and activates the current stage.
  void OnCreate() override;
  /// The automatic walk and the sprint hold are off as play begins.
  void OnFirstFrame() override;

  /// Moves the ring on to the next stage; nothing while a change is still waiting for its stage to spawn.
  void StartNextLevel();
  /// Sends the player to `nextPoint` and removes the animals of the stage he left.
  void MoveToNextPoint();
  /// The current stage has set its kill target and created its animals: the next change may come.
  void StageSpawned() { changing_ = false; }
  /// A change of stage is under way (its stage has not spawned yet).
  bool changing() const { return changing_; }
  /// Stage changes made in this scene.
  int stagesAdvanced() const { return stagesAdvanced_; }

 private:
  SurvivalLevel* Stage(int index) const;

  bool changing_ = false;
  int leftStage_ = -1;  // the stage the last change left, whose animals MoveToNextPoint removes
  int stagesAdvanced_ = 0;
};
