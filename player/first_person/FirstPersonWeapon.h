#pragma once
// One first-person weapon of the hunting scenes: the kit's weapon with the game's rules. No shot goes
// out while the last-bullet camera runs or once the level has ended; a shot that goes out uses up the
// input's scope and shot requests; the weapon in hand reports running dry to the slots once (again
// every 2 s while it stays dry); a reload closes the scope. Each ray hit is handed out by the layer it
// struck: animal hit zones (15) get the weapon's damage with their organ flag, the kit's enemies, the
// special enemies and civilians (13) and props (0, 1) the hit's damage; the shot that would kill the level's last animal or kit enemy
// starts the last-bullet camera instead, which wins the level when it arrives.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/kits/firstperson/KitWeapon.h"

class FirstPersonWeapon : public engine::KitWeapon {
  ENGINE_COMPONENT(FirstPersonWeapon)
 public:
  /// Layer of the animals' hit zones.
  static constexpr int kAnimalLayer = 15;
  /// Layer of the kit's enemies and the game's special enemies.
  static constexpr int kEnemyLayer = 13;
  /// Layers of the kit's props.
  static constexpr int kPropLayer = 0;
  static constexpr int kBreakableLayer = 1;
  /// An animal dies when a hit leaves it at this health or less.
  static constexpr int kAnimalDeathHealth = 1;
  /// A kit enemy zone whose multiplier is above this is a head.
  static constexpr float kHeadMultiplier = 15;
  /// Seconds the underwater blood effect stays.
  static constexpr float kFishBloodSeconds = 5.0f;

  /// The last weapon that started.
  static inline engine::Ref<FirstPersonWeapon> instance;

  void OnFirstFrame() override;
  void HitObject(const engine::RayHit& hit, engine::Vec3 direction) override;

  /// True when the level's animals are there to attack (no last-bullet camera on them): the survival
  /// stage's attack flag, or a level with the attack flag and neither the escape nor the hunt-attack
  /// flag; never in the flying and underwater modes.
  static bool PureAttackMission();

 protected:
  bool MayFire() override;
  void ShotReleased() override;
  void EmptyInHand() override;
  void ReloadBegins() override;

 private:
  void HitAnimal(engine::Node& object);
  void HitEnemy(engine::Node& object, const engine::RayHit& hit);
  void HitKitEnemyZone(engine::Node& object, engine::Vec3 from);
  void HitProps(engine::Node& object, bool allProps);
  /// Starts the last-bullet camera toward `target` (hiding the fire button when asked); false (logged)
  /// when the HUD has no template.
  bool StartLastBullet(engine::Node& target, bool hideFireButton);
  void MarkHit();
  engine::Vec3 AttackerPosition() const;
};
