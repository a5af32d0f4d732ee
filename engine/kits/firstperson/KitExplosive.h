#pragma once
// Explosives of the first-person kit and their blast. A blast finds every collider within its radius
// (each is first shown to the game's hooks), damages the kit's enemies, props and player by distance
// (full damage at the centre, none at the edge), sets off other explosives and mines, and pushes
// bodies away.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

/// Settings of one blast.
struct KitBlast {
  float radius = 6;     ///< metres
  float damage = 100;   ///< at the centre
  float force = 500;    ///< explosion force on bodies

  /// Blows at `center`; `source` (an explosive or mine) is not damaged by its own blast.
  void Detonate(Component& source, Vec3 center) const;
};

/// An explosive object (a barrel, a grenade): it blows when its hit points reach 0.
class KitExplosive : public Component {
  ENGINE_COMPONENT(KitExplosive)
 public:
  float hitPoints = 1;
  KitBlast blast;
  bool explosionFlag = false;  ///< a game's switch on the kind of explosion

  void ApplyDamage(float amount);
  /// Blows (once) and removes itself.
  void Detonate();
  bool detonated() const { return detonated_; }

 private:
  bool detonated_ = false;
};

}  // namespace engine
