#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/HuntingPlan.h"

namespace {

using content::HuntLevelPlan;
using content::HuntSet;
using content::Movement;

constexpr HuntSet kSets[] = {HuntSet::Green,      HuntSet::Savanna, HuntSet::Desert, HuntSet::Flying,
                             HuntSet::UnderWater, HuntSet::Expert,  HuntSet::Dino};

TEST(HuntingPlan, ALevelsPlanDependsOnItsSetAndNumberAlone) {
  for (HuntSet set : kSets) {
    for (int n = 1; n <= content::HuntLevelCount(set); ++n) {
      const HuntLevelPlan a = content::PlanHuntLevel(set, n);
      const HuntLevelPlan b = content::PlanHuntLevel(set, n);
      EXPECT_EQ(a.missionStatement, b.missionStatement);
      ASSERT_EQ(a.animals.size(), b.animals.size());
      for (size_t i = 0; i < a.animals.size(); ++i) EXPECT_EQ(a.animals[i].path, b.animals[i].path);
    }
  }
  EXPECT_EQ(content::PlanHuntLevel(HuntSet::Flying, 99).level, 15) << "numbers beyond the set are clamped";
  EXPECT_EQ(content::HuntLevelCount(HuntSet::UnderWater), 15);
}

// What the level set-up and the animals need of a level, for every level of every set.
TEST(HuntingPlan, EveryLevelGivesItsAnimalsWhatTheyReadAndCanBeWon) {
  for (HuntSet set : kSets) {
    for (int n = 1; n <= content::HuntLevelCount(set); ++n) {
      SCOPED_TRACE(std::to_string(static_cast<int>(set)) + "/" + std::to_string(n));
      const HuntLevelPlan p = content::PlanHuntLevel(set, n);
      ASSERT_FALSE(p.animals.empty());
      const int targets = static_cast<int>(p.animals.size() + p.gunners.size());
      EXPECT_GE(p.killTarget, targets);
      EXPECT_LE(p.killTarget, targets + (p.continuousRun ? 1 : 0))
          << "only animals that come back allow more kills than animals and gunners";
      if (p.timed) {
        EXPECT_GT(p.levelTime, 20.0f * static_cast<float>(targets));
      }
      if (p.continuousRun || set == HuntSet::Expert || set == HuntSet::Flying || set == HuntSet::UnderWater) {
        EXPECT_GT(p.waypointDurationTime, 0) << "running and timed paths have a duration";
      }
      if (set == HuntSet::UnderWater) {
        EXPECT_TRUE(p.continuousRun) << "fish only move on running paths";
      }
      if (p.huntAttack) {
        EXPECT_TRUE(p.animalAttack) << "the provocation starts an attack run";
      }
      bool bigFish = false;
      bool attackRoot = false;
      for (const auto& a : p.animals) {
        EXPECT_GE(a.path.size(), 4u);
        if (p.animalAttack) {
          EXPECT_FALSE(a.attack.empty()) << "one attack root per animal";
        }
        if (p.huntAttack) {
          EXPECT_TRUE(a.species->predator);
        }
        if (p.escapeAttack) {
          EXPECT_GT(a.attack.back().z, a.path.front().z) << "an escape leads away";
        }
        bigFish |= set == HuntSet::UnderWater && a.species->health > 100;
        attackRoot |= !a.attack.empty();
        const bool flies = a.species->movement == Movement::Flying;
        EXPECT_EQ(flies, set == HuntSet::Flying);
        EXPECT_EQ(a.species->movement == Movement::Swimming, set == HuntSet::UnderWater);
        for (const auto& point : a.path) EXPECT_EQ(point.y > 10, flies) << "birds fly, the rest stay low";
        if (a.species->objective) {
          EXPECT_TRUE(p.objectives.*(a.species->objective)) << a.species->name;
        }
        const bool named = p.missionStatement.find(a.species->name) != std::string::npos ||
                           p.missionStatement.find(a.species->plural) != std::string::npos;
        EXPECT_TRUE(named) << p.missionStatement;
      }
      if (bigFish) {
        EXPECT_TRUE(attackRoot) << "a fish above 100 health takes the first attack root";
      }
    }
  }
}

// Levels a person can win: an animal that runs when hit (at the player or away) can be downed in a
// few shots, animals that never stop running are not also made to flee, and every loop comes within
// the view's turn of 36 degrees either side of straight ahead.
TEST(HuntingPlan, EveryLevelCanBeWonFromWhereThePlayerStands) {
  constexpr float kViewTurnDegrees = 36;
  for (HuntSet set : kSets) {
    for (int n = 1; n <= content::HuntLevelCount(set); ++n) {
      const HuntLevelPlan plan = content::PlanHuntLevel(set, n);
      EXPECT_FALSE(plan.escapeAttack && plan.continuousRun) << "set " << static_cast<int>(set) << " level " << n;
      for (const content::PlannedAnimal& a : plan.animals) {
        if (plan.animalAttack) {
          EXPECT_LE(a.species->health, 150) << a.species->name << " in set " << static_cast<int>(set) << " level " << n;
        }
        float nearest = 180;
        for (const auto& p : a.path) nearest = std::min(nearest, std::abs(std::atan2(p.x, p.z)) * 57.29578f);
        EXPECT_LT(nearest, kViewTurnDegrees) << a.species->name << " in set " << static_cast<int>(set) << " level " << n;
      }
    }
  }
}

// Gunners guard some land levels from the middle of their sets on. A level is won only once they are
// down as well: each counts in the kill target, and none stands where the animals come back (the
// kill target could then be made up by animals alone) or charge at the player. Each stays within the view's turn and the
// rifle's reach of the spawn point and sees the player there; a post's line of fire runs clear of the
// animals' loops and the decorations, or high over them.
TEST(HuntingPlan, GunnersCountInTheKillTargetAndCoverTheSpawnFromWithinTheViewsTurn) {
  constexpr float kViewTurnDegrees = 36;
  constexpr float kRifleRange = 100;                    // metres a hunting shot carries
  const engine::Vec3 eye(0, 1.6f, 0);                   // the player's view at the spawn point
  const engine::Vec3 body(0, 0.9f, 0);                  // what a gunner's line of fire meets
  const engine::Vec3 postGunner(0, 1.2f, 0);            // a post's gunner above its spot
  std::set<HuntSet> guarded;
  for (HuntSet set : kSets) {
    for (int n = 1; n <= content::HuntLevelCount(set); ++n) {
      SCOPED_TRACE(std::to_string(static_cast<int>(set)) + "/" + std::to_string(n));
      const HuntLevelPlan p = content::PlanHuntLevel(set, n);
      if (p.gunners.empty()) continue;
      guarded.insert(set);
      EXPECT_FALSE(p.continuousRun);
      EXPECT_FALSE(p.animalAttack) << "no gunner where animals charge, flee or fight back";
      EXPECT_EQ(p.killTarget, static_cast<int>(p.animals.size() + p.gunners.size()));
      EXPECT_NE(p.missionStatement.find("out too."), std::string::npos) << p.missionStatement;
      // A fresh record's rifle (40 a shot, 25 rounds) downs the animals and the gunners with a round
      // to spare: an animal falls at 1 or less, a gunner at 0.
      int shots = 0;
      for (const content::PlannedAnimal& a : p.animals) shots += (a.species->health - 1 + 39) / 40;
      for (const content::PlannedGunner& g : p.gunners) shots += static_cast<int>(std::ceil(g.health / 40));
      EXPECT_LT(shots, 25);
      for (const content::PlannedGunner& g : p.gunners) {
        EXPECT_GT(g.health, 0);
        EXPECT_GT(g.playerDamage, 0);
        for (const engine::Vec3& at : content::GunnerStations(g)) {
          EXPECT_LT(std::abs(std::atan2(at.x, at.z)) * 57.29578f, kViewTurnDegrees) << at.x << "," << at.z;
          EXPECT_LT(engine::Vec3::Distance(eye, at), kRifleRange);
          const engine::Vec3 from = g.kind == content::GunnerKind::Post ? at + postGunner : at;
          EXPECT_LT(engine::Vec3::Distance(from, body), g.sight);
        }
        if (g.kind != content::GunnerKind::Post) continue;
        // Along the line from the gunner to the player, nothing that stands or walks there reaches up
        // to it.
        const engine::Vec3 from = g.position + postGunner;
        auto clear = [&](engine::Vec3 centre, float reach, const content::Species& s) {
          for (int k = 0; k <= 100; ++k) {
            const engine::Vec3 q = from + (body - from) * (static_cast<float>(k) / 100);
            const float across = std::hypot(q.x - centre.x, q.z - centre.z);
            if (across < reach + s.size.z / 2 + 0.5f && q.y < s.size.y + 0.3f) return false;
          }
          return true;
        };
        for (const content::PlannedAnimal& a : p.animals) {
          engine::Vec3 centre;
          for (const engine::Vec3& q : a.path) centre = centre + q * (1.0f / static_cast<float>(a.path.size()));
          float reach = 0;
          for (const engine::Vec3& q : a.path) reach = std::max(reach, engine::Vec3::Distance(q, centre));
          EXPECT_TRUE(clear(centre, reach, *a.species)) << a.species->name;
        }
        for (const content::PlannedAnimal& d : p.decorations) {
          EXPECT_TRUE(clear(d.path.front(), 0, *d.species)) << "decoration " << d.species->name;
        }
      }
    }
  }
  EXPECT_EQ(guarded, (std::set<HuntSet>{HuntSet::Green, HuntSet::Savanna, HuntSet::Desert, HuntSet::Expert}));
}

TEST(HuntingPlan, TheBriefingLineSaysWhatToHuntAndHowLong) {
  const HuntLevelPlan first = content::PlanHuntLevel(HuntSet::Savanna, 1);
  EXPECT_EQ(first.missionStatement, "Hunt a Gazelle.");
  const HuntLevelPlan timed = content::PlanHuntLevel(HuntSet::Desert, 3);
  ASSERT_TRUE(timed.timed);
  EXPECT_NE(timed.missionStatement.find("You have 1:20."), std::string::npos) << timed.missionStatement;
  const HuntLevelPlan escape = content::PlanHuntLevel(HuntSet::Expert, 2);
  EXPECT_NE(escape.missionStatement.find("do not let it escape"), std::string::npos) << escape.missionStatement;
  const HuntLevelPlan guarded = content::PlanHuntLevel(HuntSet::Savanna, 8);
  EXPECT_NE(guarded.missionStatement.find(". A machine-gun post guards them: take it out too."), std::string::npos)
      << guarded.missionStatement;
  const HuntLevelPlan air = content::PlanHuntLevel(HuntSet::Desert, 13);
  EXPECT_NE(air.missionStatement.find(". A machine-gun post and a helicopter guard them: take them out too."),
            std::string::npos)
      << air.missionStatement;
  const HuntLevelPlan last = content::PlanHuntLevel(HuntSet::Savanna, 20);
  EXPECT_NE(last.missionStatement.find(". 2 machine-gun posts and a drone guard them: take them out too."),
            std::string::npos)
      << last.missionStatement;
}

}  // namespace
