#pragma once
// A mine of the first-person kit: it blows when something living steps into its trigger sphere (a
// child carrying KitMineTrigger) or when a hit brings its hit points to 0. The game is told when it
// takes damage and just before it blows.
#include "engine/physics/Collider.h"
#include "engine/Component.h"
#include "engine/kits/firstperson/KitExplosive.h"

namespace engine {

class KitMine : public Component {
  ENGINE_COMPONENT(KitMine)
 public:
  float hitPoints = 1;
  KitBlast blast;

  void ApplyDamage(float amount);
  /// Blows (once) and removes itself.
  void Detonate();
  bool detonated() const { return detonated_; }

 private:
  bool detonated_ = false;
};

/// The trigger sphere of a mine (a child of it): the player or a kit enemy entering it sets it off.
class KitMineTrigger : public Component {
  ENGINE_COMPONENT(KitMineTrigger)
 public:
  void OnTriggerBegin(Collider& other) override;
};

}  // namespace engine
