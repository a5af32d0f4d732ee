#pragma once
// One hunted animal (or dinosaur, bird, fish) of the hunting modes. This header carries the entries and
// fields that the first-person hit dispatch, the spawners and the story camera use; paths, pauses,
// alert runs, attacks, damage and death are implemented with the animal itself.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class AnimalController : public engine::Component {
  ENGINE_COMPONENT(AnimalController)
 public:
  int health = 100;                              ///< hit points; the animal dies at 1 or less
  bool killed = false;                           ///< dead
  bool headShot = false;                         ///< organ flags set by the hit dispatch
  bool heartShot = false;
  bool lungShot = false;
  bool isDummyAnimal = false;                    ///< decoration only: no hit zones, no kill report
  bool isEnvAnimal = false;                      ///< environment animal: no marker, no kill report
  int wayPointPos = 0;                           ///< index of the animal's path in its level
  engine::Ref<engine::Node> WayPointRoot;        ///< root of its path's way points
  engine::Ref<engine::Node> attackWayPointRoot;  ///< root of its attack run's way points

  /// Takes `damage` hit points.
  void TakeDamage(int damage) { health -= damage; }
  /// Plays the death of a decoration animal.
  void DummyDeath() {}
  /// Stops and waits for the kill cam's bullet.
  void WaitForGunShot() {}
};
