#pragma once
// The base of the human wave enemies (the AI shooter and the static target) and the enumerations the
// enemy family shares. Every weapon, projectile, explosion and level script that hurts a wave enemy
// goes through TakeDamage.
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {
class RigidBody;
}

/// The human enemy kinds; the number indexes enemy templates and icons, the name keys counters.
enum class ENEMY_AI : int {
  FEMALE_GANGSTER = 0,
  GANSTER1 = 1,
  BOSS_GANGSTER1 = 2,
  GANSTER2 = 3,
  GANSTER3 = 4,
  GANSTER4 = 5,
  GANSTER5 = 6,
  GANSTER6 = 7,
  GANSTER7 = 8,
  GANSTER8 = 9,
  BOSS_GANGSTER2 = 10,
  BOSS_GANGSTER3 = 11,
  BOSS_GANGSTER4 = 12,
  BOSS_GANGSTER5 = 13,
  BOSS_GANGSTER6 = 14,
};
inline constexpr int kEnemyKindCount = 15;
/// The value's name ("GANSTER3"); "" for a number outside the enumeration.
std::string_view EnemyKindName(ENEMY_AI kind);

// Declared inside the AI shooter in the original layout; defined once here and aliased there.
enum class EnemyType : int { Normal = 0, Boss = 1 };
enum class WEAPON_TYPES : int { RIFLE = 0, SHOTGUN = 1, PISTOL = 2 };
enum class AIState : int { Idle = 0, Patrol = 1, Shooting = 2, Cover = 3, Crouch = 4, Dead = 5, Escaping = 6 };
/// The AI's idle pose, written to the animator integer "IdleID".
enum class ANIMATION_ID : int {
  DEFAULT = 0,
  THREAT = 1,
  SQAUT_RIFLE = 2,
  LAUGH = 3,
  CHECK_SHOE = 4,
  LOOK_AROUND = 5,
  INSPECT_RIFLE = 6,
  PHONE_RIFLE = 7,
  GET_UP_PISTOL = 8,
};
enum class OffMeshLinkType : int { Jump = 0, Climb = 1, Vault = 2, Swing = 3, Teleport = 4 };

/// Anything that takes a hit with a point and a normal (the civilians implement it).
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void TakeDamage(float damage, engine::Vec3 hitPoint, engine::Vec3 hitNormal, bool explosiveForce) = 0;
};

class ZREnemyMain : public engine::Component {
 public:
  bool isDummyAnimal = false;   ///< decoration: never counted, no kill report
  bool isEnvAnimal = false;     ///< environment enemy: never counted, no kill report
  bool isPreyAnimal = false;    ///< killed first when the wave must kill its dummies
  bool isGoldenAnimal = false;  ///< a third-person hit while it lives pays the golden bonus
  ENEMY_AI animalId = ENEMY_AI::FEMALE_GANGSTER;
  EnemyType enemyType = EnemyType::Normal;
  float maxHealth = 100.0f;
  float currentHealth = 0.0f;
  bool headShot = false;
  bool heartShot = false;
  bool lungShot = false;
  bool killed = false;
  bool hitByArrow = false;
  engine::Ref<engine::RigidBody> hitRigidBody;  ///< body part of the last third-person hit
  engine::Vec3 hitDirection;                    ///< direction of the last third-person shot
  engine::Ref<engine::Node> chestBoneTransform;  ///< the point the wave's crosshair tracks
  bool isReserveEnemy = false;                  ///< alerted only when the wave calls up reserves

  /// The wave alerts the enemy.
  virtual void OnAlertEnemy() {}
  /// The arrow strike picked this enemy as its target and stops it.
  virtual void PauseOnArrow() {}
  /// The single damage entry.
  virtual void TakeDamage(float /*damage*/, engine::Vec3 /*hitPoint*/, bool /*explosiveForce*/) {}
  /// The last-bullet kill cam freezes the enemy until its bullet arrives.
  virtual void WaitForGunShot() {}
  /// True while the enemy lives but takes no damage (a boss on its escape run).
  virtual bool IgnoresDamage() const { return false; }

  static void RegisterMethods(engine::MethodTable& m) {
    m.Add("OnAlertEnemy", &ZREnemyMain::OnAlertEnemy);
    m.Add("PauseOnArrow", &ZREnemyMain::PauseOnArrow);
    m.Add("WaitForGunShot", &ZREnemyMain::WaitForGunShot);
  }
};
