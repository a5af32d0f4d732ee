#pragma once
// An enemy of the first-person player kit, and the kit's damage component that enemies carry. The
// damage component holds the hit points; the hit that takes them to 0 or below kills, and a dead
// object creates its drop item (a pickup template, if one is set) where it stands, once. The enemy
// (its brain) looks for the player within its sight range and field of view, turns to him and
// attacks while he is within reach; when it dies it drops its gun and calls its death methods, and
// its body is switched off after its stay time. Hit zones on its body pass hits on to its damage
// component with their multiplier.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class KitDamage : public Component {
  ENGINE_COMPONENT(KitDamage)
 public:
  float hitPoints = 100;  ///< health left
  Ref<Node> dropItem;     ///< template created at the object's place when it dies; none: nothing drops

  /// Takes `amount` off the hit points; at 0 or below the object dies. Hits on a dead object do nothing.
  void ApplyDamage(float amount);
  /// The same, from an attacker at `attackerPosition` (an enemy brain on the object hears him).
  void ApplyDamage(float amount, Vec3 attackerPosition);
  bool dead() const { return dead_; }
  /// The copy of the drop item made at death; empty before, or when nothing dropped.
  Node* dropped() const { return dropped_.Get(); }

 private:
  bool dead_ = false;
  Ref<Node> dropped_;
};

/// Marks an enemy of the kit and carries its brain; the game finds a scene's kit enemies by this
/// component. Switching it off stops the brain.
class KitEnemy : public Component {
  ENGINE_COMPONENT(KitEnemy)
 public:
  float sightRange = 40;          ///< metres
  float fieldOfView = 120;        ///< degrees, the whole cone
  float eyeHeight = 1.6f;         ///< metres above the node
  uint32_t sightMask = LayerMask::All & ~LayerMask::Bit(2);  ///< what blocks its sight
  float attackRange = 30;         ///< metres
  float attackDamage = 5;         ///< damage per attack on the player
  float attackInterval = 1;       ///< seconds between attacks
  float turnSpeed = 360;          ///< degrees per second toward its target
  Ref<Node> target;               ///< what it attacks
  Ref<Node> targetEnemy;          ///< another enemy it fights, when any
  bool heardPlayer = false;       ///< a shot from the player reached it
  bool playerVisible = false;     ///< the last sight test saw the player
  Ref<Node> gunObj;               ///< the gun it carries
  Ref<Node> gunItem;              ///< pickup template of its gun
  Vec3 gunItemRotation;           ///< Euler degrees a dropped item is turned by
  float gunStayTime = 0;          ///< seconds a dropped gun stays (0: it stays)
  float bodyStayTime = 0;         ///< seconds after death its body is switched off (0: it stays)
  std::vector<std::string> deathMessages;  ///< methods called by name on its object when it dies

  static void RegisterMethods(MethodTable& m);

  void OnCreate() override;
  /// Sight, turn and attack while alive and switched on.
  void OnFrame() override;

  /// The sight test: the game's say first, then range, cone and a clear line to the player's eyes.
  bool CanSeePlayer();
  /// The death (its damage component calls it once): brain off, gun drop, death methods, body stay.
  void Die();
  /// Creates a copy of `item` at `position`, turned by gunItemRotation, moved 0.45 m along the enemy's
  /// forward direction and ignoring the enemy's body colliders.
  Node* DropItem(const Node& item, Vec3 position);
  /// Switches the body off (called by name bodyStayTime after death).
  void HideBody();
  bool dead() const { return dead_; }
  /// Attacks made on the player.
  int attacks() const { return attacks_; }

 private:
  void Forget();
  bool dead_ = false;
  float nextAttack_ = 0;
  int attacks_ = 0;
};

/// A hit zone on a kit enemy's body: it links to the enemy's brain and multiplies the damage it passes
/// to the enemy's damage component.
class KitEnemyZone : public Component {
  ENGINE_COMPONENT(KitEnemyZone)
 public:
  Ref<KitEnemy> brain;         ///< found in the parents when not set
  float damageMultiplier = 1;  ///< applied to every hit on this zone

  void OnFirstFrame() override;
  /// The enemy's damage component (on the brain's object), or nullptr.
  KitDamage* Receiver() const;
  /// The enemy takes amount x damageMultiplier.
  void ApplyDamage(float amount, Vec3 attackerPosition);
};

}  // namespace engine
