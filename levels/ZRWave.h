#pragma once
// One wave of a cover-shooter level: the enemies its spawn points create, the player's cover spot and
// the way points that lead there. The start wave begins once all its enemies have loaded; a wave that
// begins walks the player to its cover, alerts its enemies and counts each kill by enemy kind; when
// its last counted enemy is gone the next wave begins (after a running air strike), or the final wave
// wins the level.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "enemies/ZREnemyMain.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
}
class AIWaypointsContainer;
class CreateEnemy;
class ZRCover;

/// Counters of one enemy kind in a wave.
struct WaveDetails {
  int32_t totalEnemiesToKill = 0;  ///< enemies of the kind in the wave when it began
  int32_t totalEnemiesKilled = 0;  ///< enemies of the kind that have left the wave since
  ENEMY_AI animalIdToKill = ENEMY_AI::FEMALE_GANGSTER;  ///< the kind
};

/// Per-kind counters of a wave, keyed by the kind's name ("GANSTER1").
using WaveDetailsMap = std::map<std::string, WaveDetails>;

class ZRWave : public engine::Component {
  ENGINE_COMPONENT(ZRWave)
 public:
  /// Seconds a wave waits before its walk while an air strike is still under way.
  static constexpr float kAirStrikeWait = 3.0f;
  /// Seconds before the walk of a wave that follows a cleared one.
  static constexpr float kNextWaveWait = 1.0f;
  /// Seconds after the walk begins at which an immediate attack alerts the enemies.
  static constexpr float kImmediateAttackDelay = 1.0f;
  /// Seconds after the attack begins at which the weapon switch happens.
  static constexpr float kWeaponChangeDelay = 0.5f;
  /// Damage that kills a dummy or prey outright.
  static constexpr float kDummyKillDamage = 1000.0f;

  engine::Ref<engine::Node> nextWave;                    ///< started when this wave is cleared
  bool isStartWave = false;                              ///< first wave: starts itself once loaded
  bool isFinalWave = false;                              ///< clearing it wins the level
  bool ObjectToActive = false;                           ///< show SceneObjectToActive when the attack starts
  engine::Ref<engine::Node> SceneObjectToActive;         ///< see ObjectToActive
  engine::Ref<AIWaypointsContainer> waypointsContainer;  ///< way points of the walk to the cover
  bool caInitialWave = false;                            ///< all start-wave enemies have loaded (spawn points)
  int32_t animalsToCreate = 0;                           ///< spawn points of the wave
  int32_t totalAnmalCreated = 0;                         ///< enemies loaded so far (spawn points)
  engine::Ref<ZREnemyMain> preAnimal;                    ///< side-list prey an attacking animal kills
  engine::Ref<AIWaypointsContainer> bossWayPoints;       ///< escape points of this wave's boss
  engine::Ref<AIWaypointsContainer> bossCoverPoints;     ///< cover points of this wave's boss
  bool isAlertOnWaveStart = true;                        ///< alert when the player reaches cover
  bool isAttackImmediatly = false;                       ///< alert 1 s after the walk begins
  bool isAttackByWait = false;                           ///< alert attackWaitTime after reaching cover
  float attackWaitTime = 2;                              ///< seconds
  engine::Ref<ZRCover> zrCover;                          ///< the player's cover spot of this wave
  std::vector<engine::Ref<CreateEnemy>> enemiesToSpawnArray;  ///< spawn points (filled at enable)
  float CamPicth = 15;                                   ///< camera pitch while turning into cover, degrees
  float runAngle = -25;                                  ///< yaw offset of the run camera, degrees
  bool IsChangeWeaon = false;                            ///< switch weapon when the attack starts
  int32_t weaponId = 0;                                  ///< index of that weapon
  engine::Ref<engine::Node> dummyWeapon;                 ///< stand-by model hidden after the switch
  engine::Ref<engine::Node> airStrikePoint;              ///< pose of the air-strike rig for this wave
  int32_t reserveEnemyCallCount = 1;                     ///< reserve enemies called in after each kill
  engine::Ref<engine::Animator> doorAnimator;            ///< held still until the attack starts

  static void RegisterMethods(engine::MethodTable& m);

  /// New lists; asks the spawn points for the enemies; a start wave waits for them to load.
  void OnEnable() override;
  /// Counts this wave on the wave HUD.
  void OnFirstFrame() override;

  /// Begins the wave: enemies shown and counted, the walk to the cover after `wait` seconds.
  void StartWave(float wait);
  /// Waits kAirStrikeWait seconds, ends the air strike, then begins the wave.
  engine::Routine StartWaveByWait(float wait);
  /// The player is in cover: alerts, first crosshair target, scene extras, weapon switch, door.
  void StartAttack();
  /// Alerts the kill list's non-reserve enemies, then the side list.
  void AlertEnemy();
  /// Calls in up to reserveEnemyCallCount reserve enemies.
  void CallEnemy();
  /// Joins the wave (dummies and environment enemies to the side list).
  void AddEnemy(ZREnemyMain* enemy);
  /// Leaves the wave: counts the kill and moves on when the kill list is empty.
  void RemoveEnemy(ZREnemyMain* enemy);
  /// With the player in cover, no counted enemy left and none still loading (every load failed), the
  /// wave is cleared as by its last kill, so the level never waits for enemies that cannot come.
  void EndIfNothingToKill();
  /// An attacking animal kills the prey, or every non-environment dummy.
  void KillDummyAnimal();
  /// True while the kill list is not empty.
  bool CanThrowArrow() const;
  /// A random kill-list enemy, paused for the arrows (call CanThrowArrow first); nullptr when empty.
  engine::Node* GetAnimal();
  /// Chest of the nearest non-reserve kill-list enemy that has one, measured from the player rig; empty
  /// when none.
  engine::Ref<engine::Node> GetClosestEnemy() const;
  /// Selects weapon weaponId and hides dummyWeapon.
  void OnChageWeaponRequest();
  // Kept for scene bindings; they do nothing.
  void StopPreyAnimal() {}
  void ShowDetails() {}
  void OnplayerRevive() {}

  /// The counted enemies still in the wave, in joining order.
  const std::vector<engine::Ref<ZREnemyMain>>& killList() const { return baseScriptsList; }
  /// The dummy and environment enemies, in joining order.
  const std::vector<engine::Ref<ZREnemyMain>>& sideList() const { return dummyScriptsList; }
  /// Per-kind counters since the wave began.
  const WaveDetailsMap& details() const { return waveDetailsDictionary; }
  /// The wave has begun (StartWave ran).
  bool hasStarted() const { return started_; }

 private:
  engine::Routine WaitForInitialWave();
  engine::Routine WalkToCover(float wait);
  engine::Routine AttackByWait();
  void CountKind(ENEMY_AI kind);
  void OnCleared();
  static void SetCrosshairTarget(engine::Ref<engine::Node> target, bool snap = true);

  std::vector<engine::Ref<ZREnemyMain>> baseScriptsList;
  std::vector<engine::Ref<ZREnemyMain>> dummyScriptsList;
  WaveDetailsMap waveDetailsDictionary;
  bool started_ = false;
  bool alerted_ = false;
  bool attacking_ = false;  // the player reached this wave's cover since it began
  bool cleared_ = false;    // the kill list emptied since the wave began
};
