#pragma once
// The air-strike plane: a cart carries it along its track, and once the cart has passed FiringPosition
// it fires missileCount missiles from its firing point, one every firingInterval seconds. Switching
// the object on starts a strike from the track's beginning.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {
class TrackCart;
}

class ZRAirStrikeController : public engine::Component {
  ENGINE_COMPONENT(ZRAirStrikeController)
 public:
  engine::Ref<engine::TrackCart> dollyCart;     ///< carries the plane; its track position is read and reset
  engine::Ref<engine::Node> projectileTemplate;  ///< the missile, taken from the pool by its name
  engine::Ref<engine::Node> firingPoint;         ///< where missiles appear, and their rotation
  float FiringPosition = 0;                      ///< track position past which firing starts (the cart's units)
  float firingInterval = 1;                      ///< seconds between missiles
  int32_t missileCount = 5;                      ///< missiles of one strike

  /// A new strike: none fired yet, the cart back at the start of its track.
  void OnEnable() override;
  /// Fires the next missile when it is due.
  void OnFrame() override;

  /// Missiles fired in this strike.
  int32_t fired() const { return currentCount; }

 private:
  void FireMissile();

  int32_t currentCount = 0;
  float missileTime = 0;  // game time of the last missile, seconds; kept from strike to strike
};
