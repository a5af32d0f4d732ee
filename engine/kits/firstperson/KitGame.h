#pragma once
// The points where a game plugs into the parts of the first-person kit it does not derive from: the
// kit's enemies (their sight test, creation and death), blasts, health pickups, mines and the body
// model. The kit asks the installed hooks; without a game the defaults keep the kit's own behaviour.
#include <memory>

namespace engine {

class Collider;
class Component;
class KitEnemy;
class KitHealthPickup;
class KitMine;
class Node;

class KitGame {
 public:
  virtual ~KitGame() = default;

  /// Asked first by every sight test of a kit enemy; false: it sees nothing (and forgets its target).
  virtual bool EnemyMaySeePlayer(KitEnemy& /*enemy*/) { return true; }
  /// A kit enemy was created.
  virtual void EnemyCreated(KitEnemy& /*enemy*/) {}
  /// A kit enemy died; true when the game dealt with what it drops (the kit's gun drop is skipped).
  virtual bool EnemyDied(KitEnemy& /*enemy*/) { return false; }
  /// A blast of `source` (an explosive or a mine) reached `collider`, before the kit's damage.
  virtual void BlastReached(Component& /*source*/, Collider& /*collider*/) {}
  /// A health pickup was created.
  virtual void HealthPickupCreated(KitHealthPickup& /*pickup*/) {}
  /// A mine took damage.
  virtual void MineDamaged(KitMine& /*mine*/) {}
  /// A mine is about to blow.
  virtual void MineDetonating(KitMine& /*mine*/) {}
  /// The player's body model made its body copy.
  virtual void BodyCopyMade(Node& /*copy*/) {}

  /// The installed hooks (the defaults when none is installed).
  static KitGame& Current();
  /// Installs a game's hooks for the whole process (nullptr: back to the defaults).
  static void Install(std::unique_ptr<KitGame> hooks);
};

}  // namespace engine
