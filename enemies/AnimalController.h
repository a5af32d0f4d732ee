#pragma once
// One hunted animal. The rest of the class (paths, eating, fleeing, attacks, hit zones and death)
// comes with the hunted animal feature.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class AnimalController : public engine::Component {
  ENGINE_COMPONENT(AnimalController)
 public:
  int health = 100;                            ///< hit points
  bool isDummyAnimal = false;                  ///< decoration only
  int wayPointPos = 0;                         ///< index of the animal's path in its level
  engine::Ref<engine::Node> WayPointRoot;      ///< root of its path's way points
  engine::Ref<engine::Node> attackWayPointRoot;  ///< root of its attack run's way points

  /// Takes `damage` hit points.
  void TakeDamage(int damage) { health -= damage; }
};
