#pragma once
// The player's pickup trigger: a weapon pickup entering it is taken (at most one every 2 s), a health
// pickup gives the player its health.
#include "engine/Component.h"

namespace engine {
class Collider;
}

class GunPickup : public engine::Component {
  ENGINE_COMPONENT(GunPickup)
 public:
  /// Seconds between two weapon pickups.
  static constexpr float kPickInterval = 2.0f;

  float picktime = 0;  ///< game time of the last weapon pickup, seconds

  void OnTriggerBegin(engine::Collider& other) override;
};
