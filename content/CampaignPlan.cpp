#include "content/CampaignPlan.h"

#include <algorithm>
#include <iterator>

namespace content {
namespace {

using engine::Vec3;

// The plain kinds come in two a chapter in the order of kPlainEnemyKinds, with the female gangster
// from the second chapter on; the boss of chapter c is the c-th boss kind.
constexpr ENEMY_AI kBossKinds[] = {ENEMY_AI::BOSS_GANGSTER1, ENEMY_AI::BOSS_GANGSTER2, ENEMY_AI::BOSS_GANGSTER3,
                                   ENEMY_AI::BOSS_GANGSTER4, ENEMY_AI::BOSS_GANGSTER5, ENEMY_AI::BOSS_GANGSTER6};
constexpr float kCoverSide = 1.5f;     // covers alternate this far left and right of the lane
constexpr float kEnemyNear = 12.0f;    // enemies stand this far beyond their wave's cover ...
constexpr float kEnemyStagger = 2.5f;  // ... every second one a little further
constexpr float kEnemySpread = 2.5f;   // metres between neighbours across the lane
constexpr float kBossDepth = 14.0f;
constexpr int kReserveFromLevel = 20;  // from here a full wave holds its last enemy back
constexpr int kPatrolsFromLevel = 2;    // from here the last wave of a plain level is found patrolling
// An enemy's cover: two steps toward the player and the middle of its wave, the nearer one first. Both
// lie further from the scene's middle than the spot, so clear of whatever stands there, more than the
// 1 m an AI skips as its own spot, and inside the wave's width, which the zoomed view from the
// player's cover holds.
constexpr float kCoverNearIn = 1.0f, kCoverNearBack = 1.0f;
constexpr float kCoverFarIn = 0.4f, kCoverFarBack = 1.8f;
// Its beat: a walk toward the middle of its wave and back (the middle one of an odd wave to the right).
constexpr float kBeatSide = 2.0f;

std::vector<ENEMY_AI> ChapterKinds(int chapter) {
  std::vector<ENEMY_AI> kinds;
  const int first = std::min(2 * (chapter - 1), 5);
  for (int k = first; k < first + 3; ++k) kinds.push_back(kPlainEnemyKinds[k]);
  if (chapter >= 2) kinds.push_back(ENEMY_AI::FEMALE_GANGSTER);
  return kinds;
}

}  // namespace

int CampaignRank(ENEMY_AI kind) {
  for (int i = 0; i < static_cast<int>(std::size(kPlainEnemyKinds)); ++i) {
    if (kPlainEnemyKinds[i] == kind) return i;
  }
  return kind == ENEMY_AI::FEMALE_GANGSTER ? 2 : 0;
}

CampaignLevelPlan PlanCampaignLevel(int level) {
  CampaignLevelPlan plan;
  plan.level = std::clamp(level, 1, kLevelsPerChapter * 6);
  plan.chapter = (plan.level - 1) / kLevelsPerChapter + 1;
  const int inChapter = (plan.level - 1) % kLevelsPerChapter + 1;  // 1..10
  plan.bossLevel = inChapter == kLevelsPerChapter;

  // Two waves early in a chapter, three in the middle, four at its end; each wave a little fuller
  // as the chapter and the campaign go on, the last wave one enemy more.
  const int waves = 2 + (inChapter >= 4) + (inChapter >= 8);
  const int base = 1 + (plan.chapter - 1 + inChapter) / 4;
  const float spacing = kDeepestCover / static_cast<float>(waves);
  const std::vector<ENEMY_AI> kinds = ChapterKinds(plan.chapter);

  for (int w = 0; w < waves; ++w) {
    PlannedWave wave;
    const bool last = w == waves - 1;
    wave.cover = Vec3(w % 2 == 0 ? kCoverSide : -kCoverSide, 0, spacing * static_cast<float>(w + 1));
    const int count = std::min(kMostEnemiesPerWave, base + (last ? 1 : 0));
    for (int j = 0; j < count; ++j) {
      PlannedEnemy e;
      e.kind = kinds[static_cast<size_t>(plan.level + w + j) % kinds.size()];
      const float across = (static_cast<float>(j) - static_cast<float>(count - 1) / 2) * kEnemySpread;
      e.offset = Vec3(across - wave.cover.x, 0, kEnemyNear + (j % 2 == 1 ? kEnemyStagger : 0));
      const float in = across > 0 ? -1.0f : 1.0f;  // toward the middle of the wave
      e.cover = {Vec3(in * kCoverNearIn, 0, -kCoverNearBack), Vec3(in * kCoverFarIn, 0, -kCoverFarBack)};
      e.beat = {Vec3::Zero(), Vec3(in * kBeatSide, 0, 0)};
      wave.enemies.push_back(e);
    }
    if (last && plan.bossLevel) {
      // The boss takes the middle of the last wave, a little behind its men.
      PlannedEnemy& boss = wave.enemies[wave.enemies.size() / 2];
      boss.kind = kBossKinds[plan.chapter - 1];
      boss.boss = true;
      boss.offset = Vec3(-wave.cover.x, 0, kBossDepth);
      boss.cover.clear();  // the boss has its wave's cover and escape points
      boss.beat.clear();
    }
    // The last wave of a plain level is found walking its beats round the middle of the ground.
    wave.patrols = last && !plan.bossLevel && plan.level >= kPatrolsFromLevel;
    if (plan.level >= kReserveFromLevel && count == kMostEnemiesPerWave && !wave.enemies.back().boss) {
      wave.enemies.back().reserve = true;
    }
    plan.waves.push_back(std::move(wave));
  }
  PlanWaveProps(plan);
  return plan;
}

EnvironmentPlan PlanEnvironment(int env) {
  EnvironmentPlan plan;
  // The lanes of all levels meet around the middle no nearer than about 11 m (spawn ring 40 m, the
  // deepest enemy 29 m in); obstacles stand inside 7 m of the middle or outside the ring, so no lane
  // runs into one.
  struct Shape {
    Vec3 centre;       // size of the middle block
    float wallZ;       // a low wall across the middle's south side (0: none)
    bool metal;
    Vec3 prop;         // size of the props outside the ring
  };
  constexpr Shape kShapes[] = {
      {{0, 0, 0}, 0, false, {0, 0, 0}},                  // Desert01: its own ground
      {{5, 2.5f, 5}, -5.5f, false, {4, 1.2f, 2}},         // BeachSide: lifeguard tower, sea wall, boats
      {{7, 3, 7}, 0, false, {4.5f, 1.5f, 2}},             // City: a block of shops, parked cars
      {{5, 3.5f, 5}, -5.5f, true, {3, 3, 3}},             // OilExtraction: a tank, a pipe run, drums
  };
  if (env < 1 || env > 3) return plan;
  const Shape& s = kShapes[env];
  plan.obstacles.push_back({Vec3(0, 0, 0), s.centre, s.metal});
  const float half = s.centre.x / 2;
  // Up the south face and down the east face of the middle block.
  plan.links.push_back({Vec3(0, 0, -half - 0.8f), Vec3(0, s.centre.y, -half + 0.8f), false, OffMeshLinkType::Climb, 2});
  plan.links.push_back({Vec3(half - 0.8f, s.centre.y, 0), Vec3(half + 1.6f, 0, 0), false, OffMeshLinkType::Jump,
                        s.centre.y + 1});
  if (s.wallZ != 0) {
    plan.obstacles.push_back({Vec3(0, 0, s.wallZ), Vec3(6, 1, 0.4f), s.metal});
    plan.links.push_back({Vec3(2, 0, s.wallZ + 0.9f), Vec3(2, 0, s.wallZ - 0.9f), true, OffMeshLinkType::Vault, 1});
  }
  // Four props outside the ring, turned a quarter apart.
  for (int i = 0; i < 4; ++i) {
    const engine::Quat turn = engine::Quat::Euler(0, 45.0f + 90.0f * static_cast<float>(i) + 10.0f * env, 0);
    plan.obstacles.push_back({turn * Vec3(0, 0, kSpawnRingRadius + 8), s.prop, true});
  }
  return plan;
}

}  // namespace content
