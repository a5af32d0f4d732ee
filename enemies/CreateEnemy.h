#pragma once
// A spawn point of a wave enemy. When its wave is enabled it loads the template of its enemy kind in
// the background; the loaded AI shooter is placed on the point, takes the wave's and the point's
// settings, joins the wave and raises the level's kill target by one. A load that fails, or an enemy
// that cannot be set up, leaves the point empty: the wave stops waiting for it and nothing is counted.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "enemies/ZREnemyMain.h"
#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class AIWaypointsContainer;
class CivilianController;
class EnhancedAIShooterWithHealth;
class ZRWave;

class CreateEnemy : public engine::Component {
  ENGINE_COMPONENT(CreateEnemy)
 public:
  /// Draws of the idle pose: 0..299, below 100 squat, below 250 look around, else phone.
  static constexpr int kIdleDraws = 300;

  ENEMY_AI enemyToCreate = ENEMY_AI::FEMALE_GANGSTER;      ///< kind; index of the level's enemy templates
  EnemyType enemyType = EnemyType::Normal;                 ///< Normal or Boss
  WEAPON_TYPES currentweaponType = WEAPON_TYPES::RIFLE;    ///< weapon of a normal enemy (a boss keeps its own)
  engine::Ref<AIWaypointsContainer> patrolWayPoints;       ///< patrol route
  engine::Ref<AIWaypointsContainer> coverWayPoints;        ///< cover points of a normal enemy
  /// Health handed to the AI; unset, the AI keeps its template's (a boss's 400, a gangster's 100).
  std::optional<int32_t> maxHealth;
  bool isStaticEnemy = false;                              ///< the AI keeps its agent off, under enemyParentTransform
  engine::Ref<engine::Node> enemyParentTransform;          ///< parent of a static AI
  ANIMATION_ID IdleAnimID = ANIMATION_ID::DEFAULT;         ///< idle pose handed to the AI
  bool randomIdleAnim = true;                              ///< draw the idle pose when the load starts
  engine::Ref<CivilianController> civilianController;      ///< civilian alerted when this enemy dies
  bool isReserveEnemy = false;                             ///< held back until the wave calls reserves

  static void RegisterMethods(engine::MethodTable& m);

  /// Starts the background load of this point's enemy for `wave` (once per enabling of the wave).
  void OnCreateEnemy(ZRWave& wave);
  /// Releases the created enemy through its load and forgets it.
  void UnloadAsset();

  /// The created enemy; nullptr before its load completes, after a failure and after a release.
  engine::Node* instantiatedEnemy() const { return instantiatedObject.Get(); }
  /// The idle pose for a draw of 0..kIdleDraws-1.
  static ANIMATION_ID IdlePoseForDraw(int draw);

 private:
  void OnLoaded(engine::AssetLoad& load);
  void HandOver(engine::Node& enemy, EnhancedAIShooterWithHealth& ai, ZRWave& wave);
  void LeaveEmpty(ZRWave* wave);

  engine::Ref<engine::Node> instantiatedObject;
  engine::Ref<ZRWave> zRWave;
  std::shared_ptr<engine::AssetLoad> load_;
};
