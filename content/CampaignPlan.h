#pragma once
// The design of the 60 campaign levels, worked out from a few numbers rather than laid out one by
// one: how many waves a level has, how many enemies each wave brings and of which kinds, where the
// boss stands on every tenth level, how far apart the cover spots are, where each enemy takes cover and
// walks its beat, which waves are found patrolling, and the shape of each environment's ground (its
// obstacles and the links the enemies cross them by). The scene builders
// turn a plan into waves, covers, spawn points and navigation geometry.
#include <cstdint>
#include <vector>

#include "enemies/ZREnemyMain.h"
#include "engine/Math.h"

namespace content {

/// Campaign levels per chapter; the last level of each chapter has a boss.
inline constexpr int kLevelsPerChapter = 10;
/// The most waves a level has.
inline constexpr int kMostWaves = 4;
/// The most enemies one wave brings.
inline constexpr int kMostEnemiesPerWave = 4;

/// One enemy of a wave, placed relative to its wave's cover spot.
struct PlannedEnemy {
  ENEMY_AI kind = ENEMY_AI::GANSTER1;
  bool boss = false;
  engine::Vec3 offset;  ///< from the cover, in the level's frame (x right, z ahead), metres
  bool reserve = false; ///< held back until the wave calls reserves
  /// Where it takes cover once alerted, from its own spot (level frame); a boss uses its wave's.
  std::vector<engine::Vec3> cover;
  /// The beat it walks until alerted, from its own spot (level frame), starting there; none for a boss.
  std::vector<engine::Vec3> beat;
};

/// The props and vehicles by one wave's lane (planned and built in VehicleContent.cpp); places are
/// from the wave's cover, in the level's frame, as the enemies' are.
struct PlannedProps {
  std::vector<engine::Vec3> hurdles;  ///< hurdle markers
  std::vector<engine::Vec3> barrels;  ///< explosive barrels, each within the blast of the one before
  /// A jeep (a tank when `tank`) drives up toward the cover once the player has taken it, with these
  /// real riders (none: no jeep), which the wave counts like its other enemies.
  std::vector<ENEMY_AI> riders;
  bool tank = false;
  bool gunner = false;  ///< a jeep gunner drives across behind the wave, firing at the player
};

/// One wave: its cover spot and its enemies.
struct PlannedWave {
  engine::Vec3 cover;   ///< cover spot in the level's frame (x right, z ahead of the spawn), metres
  std::vector<PlannedEnemy> enemies;
  /// The wave is found on its beats: alerted by the player's first shot, or kPatrolAlertSeconds after
  /// he takes cover, instead of as he takes it; one of its enemies' beats runs over a link of the
  /// ground (the scene builder picks the enemy nearest one).
  bool patrols = false;
  PlannedProps props;
};

/// Seconds a patrolling wave walks its beats after the player has taken its cover, unless he fires.
inline constexpr float kPatrolAlertSeconds = 10;

/// One campaign level.
struct CampaignLevelPlan {
  int32_t level = 1;    ///< 1..60
  int32_t chapter = 1;  ///< 1..6
  bool bossLevel = false;
  std::vector<PlannedWave> waves;  ///< in play order; the first starts the level, the last wins it
};

/// The plain enemy kinds in the order the campaign brings them in.
inline constexpr ENEMY_AI kPlainEnemyKinds[] = {ENEMY_AI::GANSTER1, ENEMY_AI::GANSTER2, ENEMY_AI::GANSTER3,
                                                ENEMY_AI::GANSTER4, ENEMY_AI::GANSTER5, ENEMY_AI::GANSTER6,
                                                ENEMY_AI::GANSTER7, ENEMY_AI::GANSTER8};

/// How far into the campaign a plain kind first comes in: GANSTER1 0 .. GANSTER8 7, the female gangster
/// (from the second chapter, with GANSTER3) 2; bosses 0.
int CampaignRank(ENEMY_AI kind);

/// The plan of campaign level `level` (1..60; numbers outside are clamped). The same number always
/// gives the same plan.
CampaignLevelPlan PlanCampaignLevel(int level);
/// Adds the hurdles, barrels and vehicles to a level's waves (VehicleContent.cpp).
void PlanWaveProps(CampaignLevelPlan& plan);

/// A box standing on an environment's floor.
struct PlannedObstacle {
  engine::Vec3 foot;  ///< centre of its foot, metres
  engine::Vec3 size;  ///< metres
  bool metal = false; ///< carries the "Metal" tag (containers, tanks)
};

/// An off-mesh link of an environment's ground.
struct PlannedLink {
  engine::Vec3 start;
  engine::Vec3 end;
  bool bidirectional = false;
  OffMeshLinkType move = OffMeshLinkType::Jump;  ///< how an enemy crosses it
  float jumpHeight = 2;                           ///< metres of a jump's arc
};

/// The ground of one environment scene: a square floor, a few obstacles near its middle (clear of
/// the ring of level spawn points and the lanes the levels play in) and links across them.
struct EnvironmentPlan {
  float floorSize = 100;  ///< metres along each side: the ring of spawn points and the props beyond it
  std::vector<PlannedObstacle> obstacles;
  std::vector<PlannedLink> links;
};

/// The ground of environment `env` (1 BeachSide, 2 City, 3 OilExtraction); Desert01 (0) has its own
/// hand-laid ground (Desert01Navigation.h), so its plan is empty.
EnvironmentPlan PlanEnvironment(int env);

/// Radius of the ring the levels' spawn points stand on, metres (the level objects' placement).
inline constexpr float kSpawnRingRadius = 40;
/// The deepest a level's last cover lies ahead of its spawn point, metres.
inline constexpr float kDeepestCover = 16;

}  // namespace content
