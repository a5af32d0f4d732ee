#pragma once
// The kill target of a hunting level. One HUD serves every level of a scene, so the level brings its
// own count: when its level object wakes (the level manager activates the level being played), the
// HUD's kill target becomes the level's `RegisterEnemyToKill`.
#include "engine/Component.h"
#include "engine/Object.h"

class LevelKillTarget : public engine::Component {
  ENGINE_COMPONENT(LevelKillTarget)
 public:
  /// Sets the HUD's kill target from the level on the same object.
  void OnEnable() override;
};
