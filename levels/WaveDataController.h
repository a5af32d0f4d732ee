#pragma once
// The endless enemy spawner of the first-person scenes (the survival scene): it works through its
// wave records one wave at a time, spawning the wave's enemies one by one, a second apart, on open
// ground in front of the player (suicide bombers, the kit's knife fighters and gunners, and flying
// enemies a little above). A wave ends at its last kill and the next one starts; the last wave comes
// back for ever, 5 % tougher each time. It notices the deaths of the enemies it spawned itself and
// counts each one for its wave once.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

/// One wave: what it spawns and how tough, as the scene sets it. The spawner counts the kinds down in
/// place as it spawns them.
class WaveData : public engine::Component {
  ENGINE_COMPONENT(WaveData)
 public:
  int32_t TotalEnemy = 0;            ///< kills that end the wave
  int32_t TotalSucideBumber = 0;     ///< suicide bombers still to spawn
  int32_t MinSucideShootCount = 1;   ///< range of a bomber's ShootCount (the upper end excluded)
  int32_t MaxSucideShootCount = 2;
  int32_t TotalknifeEnemy = 0;       ///< knife fighters still to spawn
  float MinknifeEnemyHealth = 50;    ///< range of a knife fighter's hit points
  float MaxknifeEnemyHealth = 50;
  float knifeEnemyDamageToPlayer = 10;
  int32_t TotalGunner = 0;           ///< gunners still to spawn
  float MinGunnerHealth = 50;        ///< range of a gunner's hit points
  float MaxGunnerHealth = 50;
  float GunnerShootRange = 30;       ///< metres
  float GunnerDamageToPlayer = 5;
  int32_t TotalFlyingenemy = 0;      ///< flying enemies still to spawn
};

class WaveDataController : public engine::Component {
  ENGINE_COMPONENT(WaveDataController)
 public:
  /// Layer of the ground a spawn point must stand on.
  static constexpr int kGroundLayer = 0;
  /// The probe starts this far above the search point and reaches this far down, metres.
  static constexpr float kProbeHeight = 500.0f;
  static constexpr float kProbeLength = 600.0f;
  /// A spawn point is at least this far from the player, metres.
  static constexpr float kMinPlayerDistance = 8.0f;
  /// A fallback spawn point within this of the player is swapped for a neighbour, metres.
  static constexpr float kFallbackMinDistance = 12.0f;
  /// Failed searches in a row before the fallback.
  static constexpr int32_t kMaxRetries = 10;
  /// Seconds from a found point to the spawn.
  static constexpr float kSpawnWait = 1.0f;

  /// The scene's spawner; set when it is created (the last one created wins).
  static inline engine::Ref<WaveDataController> Instance;

  std::vector<engine::Ref<WaveData>> Waves;  ///< the waves in order
  int32_t WaveId = 0;                        ///< index of the current wave
  std::vector<engine::Ref<engine::Node>> SucideBoomberTemplate;
  std::vector<engine::Ref<engine::Node>> knifeEnmyTemplate;
  std::vector<engine::Ref<engine::Node>> GunnerTemplate;
  std::vector<engine::Ref<engine::Node>> FlyingEnemyTemplate;
  engine::Ref<engine::Node> ParticleTemplate;                 ///< spawn effect of a ground enemy
  std::vector<engine::Ref<engine::Node>> Dropablegun;         ///< gun drops of killed bombers
  int32_t DistanceToplayer = 5;              ///< metres ahead of the player where the search starts
  float spherecastradias = 0.5f;             ///< radius of the ground probe, metres
  engine::Vec3 SpawnPosition;                ///< the current search point
  engine::Vec3 enemySpawningPostion;         ///< where the next enemy goes
  int32_t count = 0;                         ///< failed searches in a row
  int32_t TempTotalEnemy = 0;                ///< the current wave's starting counts
  int32_t TempsucideBoomber = 0;
  int32_t TempknifeEnemy = 0;
  int32_t TempGunner = 0;
  int32_t TemptotalFlyEnemy = 0;

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  /// Notes the first wave's counts and starts spawning.
  void OnFirstFrame() override;
  /// Counts the deaths of the enemies it spawned.
  void OnFrame() override;

  /// Looks for the next spawn point; once found, one enemy comes kSpawnWait later.
  void RandomSpawner();
  /// Picks the kind of the next enemy and spawns it (nothing once the wave's kinds are used up).
  void HandelWaves();
  engine::Routine SpowningWait();
  /// One kill of the current wave; its last kill moves on to the next wave (or repeats the last).
  void wavecount();

  /// Enemies spawned so far.
  int spawned() const { return spawned_; }

 private:
  WaveData* Current() const;
  void NoteStart(const WaveData& wave);
  void Fallback();
  void Spawn(int kind);
  void Track(engine::Node* enemy);
  static bool Dead(const engine::Node& enemy);

  std::vector<engine::Ref<engine::Node>> live_;  // spawned enemies not yet counted dead
  int spawned_ = 0;
  bool waiting_ = false;
};
