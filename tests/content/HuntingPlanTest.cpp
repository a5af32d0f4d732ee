#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
      EXPECT_GE(p.killTarget, static_cast<int>(p.animals.size()));
      EXPECT_LE(p.killTarget, static_cast<int>(p.animals.size()) + (p.continuousRun ? 1 : 0))
          << "only animals that come back allow more kills than animals";
      if (p.timed) {
        EXPECT_GT(p.levelTime, 20.0f * static_cast<float>(p.animals.size()));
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

TEST(HuntingPlan, TheBriefingLineSaysWhatToHuntAndHowLong) {
  const HuntLevelPlan first = content::PlanHuntLevel(HuntSet::Savanna, 1);
  EXPECT_EQ(first.missionStatement, "Hunt a Gazelle.");
  const HuntLevelPlan timed = content::PlanHuntLevel(HuntSet::Desert, 3);
  ASSERT_TRUE(timed.timed);
  EXPECT_NE(timed.missionStatement.find("You have 1:20."), std::string::npos) << timed.missionStatement;
  const HuntLevelPlan escape = content::PlanHuntLevel(HuntSet::Expert, 2);
  EXPECT_NE(escape.missionStatement.find("do not let it escape"), std::string::npos) << escape.missionStatement;
}

}  // namespace
