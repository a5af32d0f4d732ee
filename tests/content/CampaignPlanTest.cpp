/*
 * Checks the campaign's level plans in two ways: as plain data straight from PlanCampaignLevel,
 * and as the waves, spawn points, covers and links found in the loaded environment scenes. InScene
 * turns a planned offset into a scene position, so distances from the scene's middle and paths
 * over the ground can be tested from the plan alone. The scene tests share one fixture and load a
 * scene first; those that ask for paths or cast rays run a frame before they do. The last test
 * lets the game run until the player's own walk has ended in cover.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/CampaignLevels.h"
#include "content/CampaignPlan.h"
#include "content/Content.h"
#include "content/EnemySpawning.h"
#include "core/MConstants.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/CreateEnemy.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "levels/Level.h"
#include "levels/FollowWayPoints.h"
#include "levels/LevelsManager.h"
#include "levels/ZRLevelDetails.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "player/ZRCover.h"
#include "ContentFixture.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;
using content::CampaignLevelPlan;
using content::PlanCampaignLevel;

namespace {

// Where a planned point stands in the scene: the levels' spawn points sit on a ring facing its middle.
Vec3 InScene(int level, Vec3 local) {
  // The ring point and the local offset go through the same turn about y, so local +z leads from
  // the spawn point towards the middle: a local (0, 0, kSpawnRingRadius) lands on the origin at
  // every level. The Magnitude() of a result is therefore its distance from the scene's middle.
  const Quat facing = Quat::Euler(0, static_cast<float>(level) * 37.0f, 0);
  return facing * Vec3(0, 0, -content::kSpawnRingRadius) + facing * local;
}

// Walks all 60 levels and checks the rules that hold for each, then pins the exact size of the
// first and the last one. The sizes are asserted before anything is indexed, because waves.back()
// and enemies[0] need at least one element.
TEST(CampaignPlan, GrowsThroughEachChapterWithABossClosingIt) {
  for (int level = 1; level <= 60; ++level) {
    const CampaignLevelPlan plan = PlanCampaignLevel(level);
    SCOPED_TRACE("level " + std::to_string(level));
    // Ten levels make a chapter, by whole-number division: level 10 gives 9 / 10 + 1 = 1, level 11
    // gives 10 / 10 + 1 = 2 and level 60 gives 6.
    EXPECT_EQ(plan.chapter, (level - 1) / 10 + 1);
    ASSERT_GE(plan.waves.size(), 2u);
    ASSERT_LE(plan.waves.size(), static_cast<size_t>(content::kMostWaves));
    int bosses = 0;
    for (size_t w = 0; w < plan.waves.size(); ++w) {
      const auto& wave = plan.waves[w];
      ASSERT_FALSE(wave.enemies.empty()) << "a wave without enemies never starts";
      ASSERT_LE(wave.enemies.size(), static_cast<size_t>(content::kMostEnemiesPerWave));
      // The first cover is compared with 0, the spawn point's own z, so the player has to walk
      // forward even to reach it; each later cover must lie strictly beyond the one before.
      EXPECT_GT(wave.cover.z, w == 0 ? 0 : plan.waves[w - 1].cover.z) << "each cover lies further ahead";
      EXPECT_LE(wave.cover.z, content::kDeepestCover + 1e-4f);
      bool plainLeft = false;
      for (const auto& e : wave.enemies) {
        if (e.boss) ++bosses;
        if (!e.reserve) plainLeft = true;
        // find() == 0 means the kind's name begins with BOSS. Comparing the two booleans checks
        // both directions: no boss kind without the flag, and no flag on a plain kind.
        EXPECT_EQ(e.boss, EnemyKindName(e.kind).find("BOSS") == 0);
        // Every enemy stands ahead of the cover and clear of the obstacles in the scene's middle.
        EXPECT_GT(e.offset.z, 5.0f);
        EXPECT_GT(InScene(level, wave.cover + e.offset).Magnitude(), 9.0f);
      }
      EXPECT_TRUE(plainLeft) << "a wave of reserves only would never be alerted";
    }
    EXPECT_EQ(plan.bossLevel, level % 10 == 0);
    // Bosses are counted over the whole level, not per wave. Together with the search of the last
    // wave below, this proves that no earlier wave holds one.
    EXPECT_EQ(bosses, plan.bossLevel ? 1 : 0);
    if (plan.bossLevel) {
      bool inLast = false;
      for (const auto& e : plan.waves.back().enemies) inLast = inLast || e.boss;
      EXPECT_TRUE(inLast) << "the boss waits in the final wave";
    }
  }
  // The first level is the shortest; the last of the campaign is a full fight.
  const CampaignLevelPlan first = PlanCampaignLevel(1);
  EXPECT_EQ(first.waves.size(), 2u);
  // No wave is empty, so three enemies over two waves can only be split as one and two.
  EXPECT_EQ(first.waves[0].enemies.size() + first.waves[1].enemies.size(), 3u);
  const CampaignLevelPlan last = PlanCampaignLevel(60);
  EXPECT_EQ(last.waves.size(), 4u);
  EXPECT_EQ(last.waves.back().enemies.size(), 4u);
  EXPECT_EQ(PlanCampaignLevel(60).waves[3].enemies[2].kind, ENEMY_AI::BOSS_GANGSTER6);
  // Level numbers outside the campaign are clamped to its ends instead of failing: 99 is planned
  // as 60 and -4 as 1.
  EXPECT_EQ(PlanCampaignLevel(99).level, 60);
  EXPECT_EQ(PlanCampaignLevel(-4).level, 1);
}

// A scene builds its levels from their plans each time it loads, and the menus describe the same
// levels: a plan depends on its level number alone, not on the run's random draws or on the levels
// planned before it.
TEST(CampaignPlan, ALevelsPlanDependsOnItsNumberAlone) {
  std::vector<CampaignLevelPlan> first;
  for (int level = 1; level <= 60; ++level) first.push_back(PlanCampaignLevel(level));
  // Seeding and drawing a hundred numbers moves the shared generator between the two passes, so a
  // planner that drew from it would give different waves the second time.
  engine::Random::Seed(12345);
  for (int i = 0; i < 100; ++i) engine::Random::Int(0, 1000);
  // The second pass runs backwards, which gives nearly every level another predecessor than in the
  // first: level 30 now follows 31 instead of 29. State carried over from one plan to the next
  // would show as a difference.
  for (int level = 60; level >= 1; --level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const CampaignLevelPlan again = PlanCampaignLevel(level);
    const CampaignLevelPlan& plan = first[static_cast<size_t>(level - 1)];
    EXPECT_EQ(again.level, plan.level);
    EXPECT_EQ(again.bossLevel, plan.bossLevel);
    ASSERT_EQ(again.waves.size(), plan.waves.size());
    for (size_t w = 0; w < plan.waves.size(); ++w) {
      EXPECT_EQ(again.waves[w].cover, plan.waves[w].cover);
      ASSERT_EQ(again.waves[w].enemies.size(), plan.waves[w].enemies.size());
      for (size_t e = 0; e < plan.waves[w].enemies.size(); ++e) {
        const auto& a = again.waves[w].enemies[e];
        const auto& b = plan.waves[w].enemies[e];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.boss, b.boss);
        EXPECT_EQ(a.reserve, b.reserve);
        EXPECT_EQ(a.offset, b.offset);
      }
    }
  }
}

// Looks at what each enemy is given besides its place: two cover points and a two-point beat, both
// stored relative to the enemy's own offset, which in turn is relative to the wave's cover.
TEST(CampaignPlan, PlainEnemiesTakeCoverAndWalkBeatsInsideTheirWaveAndTheLastWaveOfAPlainLevelPatrols) {
  for (int level = 1; level <= 60; ++level) {
    const CampaignLevelPlan plan = PlanCampaignLevel(level);
    for (size_t w = 0; w < plan.waves.size(); ++w) {
      const auto& wave = plan.waves[w];
      SCOPED_TRACE("level " + std::to_string(level) + " wave " + std::to_string(w + 1));
      const bool last = w + 1 == plan.waves.size();
      // Level 1 has no patrol at all, level 2 patrols in its last wave only, and level 10 has none
      // because its last wave holds the boss.
      EXPECT_EQ(wave.patrols, last && !plan.bossLevel && level >= 2);
      // The zoomed view from the cover holds the wave's width and a little more on either side:
      // cover runs and beats stay inside it.
      float left = 1e9f, right = -1e9f;
      // The limits come from all enemies of the wave, the boss included, so they must be complete
      // before the second loop tests any single one. Enemies at x = -3 and x = 4 would allow
      // covers and beats from -5 to 6.
      for (const auto& e : wave.enemies) {
        left = std::min(left, e.offset.x - 2.0f);
        right = std::max(right, e.offset.x + 2.0f);
      }
      for (const auto& e : wave.enemies) {
        if (e.boss) {
          EXPECT_TRUE(e.cover.empty() && e.beat.empty()) << "the boss has its wave's cover and escape points";
          continue;
        }
        const Vec3 spot = InScene(level, wave.cover + e.offset);
        ASSERT_EQ(e.cover.size(), 2u);
        EXPECT_LT(e.cover[0].Magnitude(), e.cover[1].Magnitude()) << "the nearer cover first";
        for (Vec3 c : e.cover) {
          EXPECT_GT(c.Magnitude(), 1.05f) << "an AI skips a cover point within 1 m of it";
          // The cover point must be further from the scene's middle than the enemy's own place, so
          // a run into cover leads away from the obstacles there.
          EXPECT_GT(InScene(level, wave.cover + e.offset + c).Magnitude(), spot.Magnitude()) << "away from the middle";
          EXPECT_GE(e.offset.x + c.x, left - 1e-4f);
          EXPECT_LE(e.offset.x + c.x, right + 1e-4f);
        }
        ASSERT_EQ(e.beat.size(), 2u);
        EXPECT_EQ(e.beat[0], Vec3::Zero()) << "the beat starts where it stands";
        // The second point is more than 1 m off the first, so the beat is a real walk.
        EXPECT_GT(e.beat[1].Magnitude(), 1.0f);
        EXPECT_GE(e.offset.x + e.beat[1].x, left - 1e-4f);
        EXPECT_LE(e.offset.x + e.beat[1].x, right + 1e-4f);
      }
    }
  }
}

// ContentTest resets MConstants and registers the scenes before each test, so a test that depends
// on the current level sets CurrentLevelNumber in its body, ahead of Load.
class CampaignLevels : public testing_support::ContentTest {
 protected:
  void Load(const std::string& name) { host().LoadSceneNow(name); }
};

TEST_F(CampaignLevels, EveryLevelObjectGetsItsPlannedWavesChainedFromStartToFinal) {
  MConstants::CurrentLevelNumber = 30;  // a boss level of the city
  Load("City");
  ASSERT_TRUE(LevelsManager::instance);
  int levels = 0;
  for (size_t i = 0; i < LevelsManager::instance->Levels.size(); ++i) {
    Level* level = LevelsManager::instance->Levels[i].Get();
    // Levels is indexed by level number less one and can have empty slots. The index has to be
    // kept through the gaps, since it is what names the plan to compare with.
    if (!level) continue;
    ++levels;
    const int number = static_cast<int>(i) + 1;
    const CampaignLevelPlan plan = PlanCampaignLevel(number);
    std::vector<ZRWave*> waves = level->node().GetComponentsInChildren<ZRWave>(true);
    ASSERT_EQ(waves.size(), plan.waves.size()) << "level " << number;
    for (size_t w = 0; w < waves.size(); ++w) {
      EXPECT_EQ(waves[w]->isStartWave, w == 0);
      EXPECT_EQ(waves[w]->isFinalWave, w + 1 == waves.size());
      // The waves form a chain in plan order: with three waves, the first points to the second,
      // the second to the third, and the third to nothing.
      EXPECT_EQ(waves[w]->nextWave.Get(), w + 1 < waves.size() ? &waves[w + 1]->node() : nullptr);
      ASSERT_TRUE(waves[w]->zrCover && waves[w]->zrCover->playerPoint);
      ASSERT_TRUE(waves[w]->waypointsContainer);
      // The riders of a vehicle ride their seats; the others stand on the wave's ground.
      std::vector<CreateEnemy*> spawns, riders;
      // Riders come from the plan's props and not from its enemies list. They are sorted out
      // first, so that the index j below pairs each remaining spawn point with the planned enemy
      // at the same place in the list.
      for (CreateEnemy* spawn : waves[w]->node().GetComponentsInChildren<CreateEnemy>(true)) {
        (spawn->isStaticEnemy ? riders : spawns).push_back(spawn);
      }
      ASSERT_EQ(spawns.size(), plan.waves[w].enemies.size());
      ASSERT_EQ(riders.size(), plan.waves[w].props.riders.size());
      const std::string kind(EnemyKindName(plan.waves[w].enemies[0].kind));
      // rfind with position 0 matches only at the start of the name, so this tests a prefix and
      // allows anything after the index.
      EXPECT_EQ(spawns[0]->node().name.rfind("Spawn_" + kind + "_0", 0), 0u) << spawns[0]->node().name;
      for (size_t j = 0; j < spawns.size(); ++j) {
        const content::PlannedEnemy& planned = plan.waves[w].enemies[j];
        EXPECT_EQ(spawns[j]->enemyToCreate, planned.kind) << spawns[j]->node().name;
        EXPECT_EQ(spawns[j]->enemyType, planned.boss ? EnemyType::Boss : EnemyType::Normal) << spawns[j]->node().name;
        EXPECT_EQ(spawns[j]->isReserveEnemy, planned.reserve) << spawns[j]->node().name;
        EXPECT_EQ(spawns[j]->currentweaponType, content::EnemyWeaponOf(planned.kind)) << spawns[j]->node().name;
      }
      // The spawn point hangs above the floor; the walk and the cover stand on it, within the
      // walker's 1 m reach of a capsule that stands there.
      for (const auto& point : waves[w]->waypointsContainer->waypoints) {
        ASSERT_TRUE(point);
        EXPECT_NEAR(point->transform.position().y, 0.0f, 1e-4f) << "level " << number;
      }
      EXPECT_NEAR(waves[w]->zrCover->playerPoint->transform.position().y, 0.0f, 1e-4f) << "level " << number;
    }
    // The points for a boss are expected on the last wave, the one the plan puts the boss in.
    const bool boss = waves.back()->bossCoverPoints && waves.back()->bossWayPoints;
    EXPECT_EQ(boss, plan.bossLevel) << "level " << number;
  }
  // Empty slots are skipped above, so without this count a scene that held no levels would pass
  // every check in the loop.
  EXPECT_GT(levels, 5);
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
  // The point's weapon is the one its kind's template carries, not the point's rifle default.
  EXPECT_EQ(content::EnemyWeaponOf(ENEMY_AI::GANSTER2), WEAPON_TYPES::SHOTGUN);
  EXPECT_EQ(content::EnemyWeaponOf(ENEMY_AI::GANSTER6), WEAPON_TYPES::PISTOL);
  EXPECT_EQ(content::EnemyWeaponOf(ENEMY_AI::GANSTER1), WEAPON_TYPES::RIFLE);
}

TEST_F(CampaignLevels, TheGroundOfEachPlannedEnvironmentBakesWithItsLinksAndLetsTheEnemiesReachThePlayer) {
  // Desert01 is left out because its plan has no obstacles, as the last line of this test checks,
  // and obstacles[0] is read for every case here.
  const struct {
    const char* scene;
    LEVEL_ENV env;
  } cases[] = {{"BeachSide", LEVEL_ENV::BeachSide}, {"City", LEVEL_ENV::City}, {"OilExtraction", LEVEL_ENV::OilExtraction}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    Load(c.scene);
    Frames(1);
    NavigationSystem& nav = host().System<NavigationSystem>();
    ASSERT_TRUE(nav.hasMesh());
    // The mesh must report as many links as the plan lists, so a planned link that did not make it
    // into the mesh shows up as a lower count.
    EXPECT_EQ(nav.linkCount(), static_cast<int>(content::PlanEnvironment(static_cast<int>(c.env)).links.size()));
    EXPECT_GE(nav.linkCount(), 2);
    // From each enemy of a few levels to its wave's cover, over open ground.
    for (int level : {1, 25, 60}) {
      for (const auto& wave : PlanCampaignLevel(level).waves) {
        for (const auto& e : wave.enemies) {
          NavPath path;
          ASSERT_TRUE(Navigation::CalculatePath(InScene(level, wave.cover + e.offset), InScene(level, wave.cover), path));
          EXPECT_EQ(path.status, NavPathStatus::Complete);
        }
      }
    }
    NavHit roof;
    const content::EnvironmentPlan plan = content::PlanEnvironment(static_cast<int>(c.env));
    // The first obstacle stands in the middle on the floor, so its height is the height of its
    // roof. The search radius of 0.3 is small, so that the hit has to be near the roof.
    EXPECT_TRUE(Navigation::SamplePosition({0, plan.obstacles[0].size.y, 0}, 0.3f, roof)) << "the middle's roof is walkable";
  }
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
  EXPECT_TRUE(content::PlanEnvironment(0).obstacles.empty()) << "Desert01 lays its own ground";
}

TEST_F(CampaignLevels, CoversAndBeatsAreWalkableAndOneEnemyOfEachPatrollingWaveWalksOverALink) {
  for (const char* name : {"Desert01", "BeachSide", "City", "OilExtraction"}) {
    SCOPED_TRACE(name);
    Load(name);
    Frames(1);
    std::vector<OffMeshLink*> links;
    scene().FindAll(links, true);
    ASSERT_FALSE(links.empty());
    // True when the path runs from one end of a link straight to its other end.
    const auto overALink = [&](const NavPath& path) {
      for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
        for (const OffMeshLink* link : links) {
          for (bool forward : {true, false}) {
            // A one-way link counts only from its start to its end; a bidirectional one is also
            // tried with its ends swapped.
            if (!forward && !link->bidirectional) continue;
            const Vec3 from = forward ? link->StartPosition() : link->EndPosition();
            const Vec3 to = forward ? link->EndPosition() : link->StartPosition();
            // Both ends have to match consecutive corners. A path that merely passes near one end,
            // or reaches the other by a detour with corners between, does not count as a crossing.
            if (Vec3::Distance(path.corners[i], from) < 0.3f && Vec3::Distance(path.corners[i + 1], to) < 0.3f) return true;
          }
        }
      }
      return false;
    };
    int patrolling = 0;
    for (size_t i = 0; i < LevelsManager::instance->Levels.size(); ++i) {
      Level* level = LevelsManager::instance->Levels[i].Get();
      if (!level) continue;
      for (ZRWave* wave : level->node().GetComponentsInChildren<ZRWave>(true)) {
        SCOPED_TRACE(wave->node().Path());
        // A patrolling wave is recognised by not being alerted when it starts. It must then be set
        // to attack after a wait, or its enemies would have no time limit on their beat.
        const bool patrols = !wave->isAlertOnWaveStart;
        if (patrols) {
          ++patrolling;
          EXPECT_TRUE(wave->isAttackByWait);
          EXPECT_FLOAT_EQ(wave->attackWaitTime, content::kPatrolAlertSeconds);
        }
        int overLinks = 0;
        for (CreateEnemy* spawn : wave->node().GetComponentsInChildren<CreateEnemy>(true)) {
          if (spawn->enemyType == EnemyType::Boss || spawn->isStaticEnemy) continue;  // bosses and riders
          SCOPED_TRACE(spawn->node().name);
          const Vec3 spot = spawn->transform().position();
          ASSERT_TRUE(spawn->coverWayPoints && spawn->patrolWayPoints);
          // The route begins with the spawn point itself, so the first path checks that the
          // enemy's own place is on the mesh.
          std::vector<Vec3> route{spot};
          for (const auto& p : spawn->coverWayPoints->waypoints) route.push_back(p->transform.position());
          for (const auto& p : spawn->patrolWayPoints->waypoints) route.push_back(p->transform.position());
          for (Vec3 to : route) {
            NavPath path;
            ASSERT_TRUE(Navigation::CalculatePath(spot, to, path));
            EXPECT_EQ(path.status, NavPathStatus::Complete);
            ASSERT_FALSE(path.corners.empty());
            // The path's last corner is compared with the point asked for, because a complete path
            // may end at the nearest spot on the mesh rather than at the point itself.
            EXPECT_LT(Vec3::Distance(path.corners.back(), to), 0.3f) << "the point stands on the mesh";
          }
          const auto& beat = spawn->patrolWayPoints->waypoints;
          ASSERT_GE(beat.size(), 2u);
          NavPath leg;
          ASSERT_TRUE(Navigation::CalculatePath(beat[0]->transform.position(), beat[1]->transform.position(), leg));
          if (overALink(leg)) ++overLinks;
        }
        // Exactly one enemy of a patrolling wave has a beat over a link; in a wave that is alerted
        // at once, none has.
        EXPECT_EQ(overLinks, patrols ? 1 : 0);
      }
    }
    EXPECT_GT(patrolling, 5);
  }
}

TEST_F(CampaignLevels, FromEveryCoverEachEnemyOfItsWaveIsInTheOpen) {
  // A shot from the cover's aim point to an enemy's chest meets nothing of the ground on the way, in
  // every level of every environment; only the enemies of the level being played are loaded, and a
  // hit on one of them is no obstacle.
  for (const char* scene : {"Desert01", "BeachSide", "City", "OilExtraction"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    Frames(1);
    ASSERT_TRUE(LevelsManager::instance);
    int checked = 0;
    for (size_t i = 0; i < LevelsManager::instance->Levels.size(); ++i) {
      Level* level = LevelsManager::instance->Levels[i].Get();
      if (!level) continue;
      for (ZRWave* wave : level->node().GetComponentsInChildren<ZRWave>(true)) {
        ASSERT_TRUE(wave->zrCover && wave->zrCover->aimPoint && wave->zrCover->lookAtPoint);
        const Vec3 from = wave->zrCover->aimPoint->transform.position();
        // Riders and bosses are not skipped here, unlike in the walking test: whoever the wave
        // spawns must be in the line of fire from its cover.
        for (CreateEnemy* spawn : wave->node().GetComponentsInChildren<CreateEnemy>(true)) {
          const Vec3 chest = spawn->transform().position() + Vec3(0, 1.3f, 0);
          RayHit hits[16];
          const int count = Physics::RayAll(from, chest - from, hits, Vec3::Distance(from, chest));
          for (int h = 0; h < count; ++h) {
            // A hit is accepted when the collider or one of its parents is an enemy; anything else
            // stands between the cover and the chest.
            EXPECT_NE(hits[h].collider->GetComponentInParent<ZREnemyMain>(), nullptr)
                << "level " << i + 1 << " " << spawn->node().Path() << " behind " << hits[h].collider->node().Path();
          }
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 20);
  }
}

}  // namespace

TEST_F(CampaignLevels, TheFirstDesertLevelWalksThePlayerIntoTheFirstWavesCover) {
  MConstants::CurrentLevelNumber = 1;  // its spawn point hangs 1 m above the floor
  Load("Desert01");
  ASSERT_TRUE(ZrPlayerUIController::instance);
  FollowWayPoints* walker = ZrPlayerUIController::instance->followWayPoints.Get();
  ASSERT_TRUE(walker);
  // Both conditions matter: asking for currentWave as well keeps the wait from ending on a player
  // who stands still before having a wave to walk to.
  ASSERT_TRUE(RunUntil([&] { return walker->currentWave && !walker->isWalking(); }, 20.0));
  const ZRCover* cover = walker->currentWave->zrCover.Get();
  ASSERT_TRUE(cover && cover->playerPoint);
  EXPECT_LT(Vec3::Distance(walker->transform().position(), cover->playerPoint->transform.position()), 1.0f);
  EXPECT_TRUE(walker->currentWave->isStartWave);
}
