#pragma once
// What the game adds to the parts of the first-person kit it does not derive from: kit enemies see
// nothing once the level is over; they stay 4 s after death and drop health or a gun in survival by
// the player's need; survival pickups settle after 2.5 s and go after 15 s; mines hide their minimap
// icon and switch their trigger off; the player's body copy is handed to the level.
#include "engine/kits/firstperson/KitGame.h"

class FirstPersonKitHooks : public engine::KitGame {
 public:
  /// Seconds a dead kit enemy's body stays.
  static constexpr float kBodyStaySeconds = 4.0f;
  /// Seconds a kit enemy's dropped default gun stays.
  static constexpr float kGunStaySeconds = 20.0f;
  /// Below these hit points a survival kill drops health instead of a gun.
  static constexpr float kLowHealth = 30.0f;
  /// Seconds a survival pickup stays.
  static constexpr float kSurvivalPickupSeconds = 15.0f;
  /// Seconds before a pickup's body stops reacting to hits.
  static constexpr float kPickupSettleSeconds = 2.5f;

  bool EnemyMaySeePlayer(engine::KitEnemy& enemy) override;
  void EnemyCreated(engine::KitEnemy& enemy) override;
  bool EnemyDied(engine::KitEnemy& enemy) override;
  void HealthPickupCreated(engine::KitHealthPickup& pickup) override;
  void MineDamaged(engine::KitMine& mine) override;
  void MineDetonating(engine::KitMine& mine) override;
  void BodyCopyMade(engine::Node& copy) override;
};
