#pragma once
// A spawn point of a wave enemy. Only the call the wave makes is here so far: the background load of
// the enemy template and its hand-over to the wave come with the spawn points themselves.
#include "engine/Component.h"

class ZRWave;

class CreateEnemy : public engine::Component {
  ENGINE_COMPONENT(CreateEnemy)
 public:
  /// Starts creating this point's enemy for `wave` (nothing is created yet).
  void OnCreateEnemy(ZRWave& /*wave*/) {}
};
