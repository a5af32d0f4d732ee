#pragma once
// The survival scene's ring of stages. The rest of the class (stage activation, the walk to the next
// point, the previous stage's clean-up) comes with the survival stages feature.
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

  /// The scene's ring; set when it is created (the last one created wins).
  static inline engine::Ref<SurvivalLevelsManager> instance;

  std::vector<engine::Ref<SurvivalLevel>> survivalLevels;  ///< the stages, in ring order
  int currentSurvivalLevel = 0;                            ///< index of the active stage
  engine::Ref<engine::Node> weaponCamera;  ///< first-person weapon camera, switched off by a killing animal
  engine::Ref<engine::Node> cfUi;          ///< touch controls, hidden by a killing animal
  engine::Ref<engine::Node> fpBody;        ///< first-person body, hidden by a killing animal
  engine::Ref<engine::Node> nextPoint;                     ///< the point the player walks and turns to

  void OnCreate() override { instance = this; }
  /// Moves the ring on to the next stage (after the last comes the first).
  void StartNextLevel() {
    currentSurvivalLevel += 1;
    if (currentSurvivalLevel >= MConstants::SurvivalMaxLevels) currentSurvivalLevel = 0;
  }
};
