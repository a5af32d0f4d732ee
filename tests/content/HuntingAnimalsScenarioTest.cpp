// The hunting levels played with their real animals, from the scene load on: grazers walk their
// loops, stop to eat where their path says and go round again; an alert run races two way points;
// provoked and wounded animals charge the player and the level is lost when one arrives (or gets
// away, in an expert escape); the thermal view shows every animal's organs; a fish killed under
// water comes back whole; a bird flies its path and falls when killed; and a dinosaur level of a
// campaign scene sets its dinosaurs walking. Animals are killed through their damage entry, as the
// first-person shots will do.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HuntingFixture.h"
#include "content/Content.h"
#include "content/HuntingPlan.h"
#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Ui.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"

using namespace engine;
using content::HuntSet;

namespace {

using Mode = MConstants::GAME_MODES;

class HuntingAnimals : public testing_support::HuntingTest {
 protected:
  /// Taps the briefing's begin button once it shows.
  void Begin(const std::string& briefing = "HUD/Briefing") {
    const std::string button = briefing + "/BeginButton";
    ASSERT_TRUE(RunUntil([&] { return host().ActiveScene().Find(button)->activeInHierarchy(); }, 3));
    ASSERT_EQ(Ui::ClickByPath(button), ClickResult::Clicked);
  }
  /// The state the animal's animator plays.
  static std::string Playing(const AnimalController& a) {
    return a.myAnim ? a.myAnim->GetCurrentAnimatorStateInfo(0).name : std::string();
  }
  static bool Near(Vec3 a, Vec3 b, float metres) { return Vec3::Distance(a, b) <= metres; }
  /// Metres a second the animal covers over the next ten frames.
  float Speed(const AnimalController& a) {
    const Vec3 before = a.transform().position();
    const float start = Time::time();
    Frames(10);
    return Vec3::Distance(before, a.transform().position()) / (Time::time() - start);
  }
  static Vec3 SpawnPoint() { return LevelsManager::Played()->playerSpwanPoint->transform.position(); }

  /// What an animal did while it was followed: the way points it reached in turn (with the time) and
  /// the pauses it made (where, how long, eating or looking round).
  struct Pause {
    Vec3 at;
    float start = 0;
    float seconds = -1;  // still pausing when the follow ended
    bool eat = false;
    bool stood = true;   // it did not move while it paused
    std::string clip;    // what its animator played half a second in
  };
  struct Trail {
    std::vector<int> points;
    std::vector<float> times;
    std::vector<Pause> pauses;
    bool alwaysHigh = true;  // above 10 m all along
  };
  /// Follows `a` frame by frame until `done` holds or `seconds` pass.
  Trail Follow(AnimalController& a, double seconds, const std::function<bool(const Trail&)>& done = {}) {
    Trail trail;
    const std::vector<Vec3> points = a.waypointList;
    auto follow = [&] {
      const Vec3 here = a.transform().position();
      const float now = Time::time();
      trail.alwaysHigh = trail.alwaysHigh && here.y > 10;
      for (int k = 0; k < static_cast<int>(points.size()); ++k) {
        if (Near(here, points[static_cast<size_t>(k)], 0.05f) && (trail.points.empty() || trail.points.back() != k)) {
          trail.points.push_back(k);
          trail.times.push_back(now);
        }
      }
      const bool pausing = a.AnimID == AnimalController::Eat || a.AnimID == AnimalController::Idle;
      Pause* open = !trail.pauses.empty() && trail.pauses.back().seconds < 0 ? &trail.pauses.back() : nullptr;
      if (pausing && !open) {
        Pause pause;
        pause.at = here;
        pause.start = now;
        pause.eat = a.AnimID == AnimalController::Eat;
        trail.pauses.push_back(pause);
      } else if (pausing) {
        open->stood = open->stood && Near(here, open->at, 0.001f);
        if (open->clip.empty() && now - open->start >= 0.5f) open->clip = Playing(a);
      } else if (open) {
        open->seconds = now - open->start;
      }
      return done && done(trail);
    };
    host().RunUntil(follow, seconds);
    return trail;
  }
};

TEST_F(HuntingAnimals, GrazersWalkTheirLoopEatWhereTheirPathSaysAndGoRoundAgain) {
  Load("Island", Mode::MODE3_Savanna, 8);
  QuietGunners();  // the level's post would bring the player down long before the walk is watched
  const std::vector<AnimalController*> animals = Animals();
  ASSERT_EQ(animals.size(), 3u);
  AnimalController& a = *animals[0];
  ASSERT_EQ(a.waypointList.size(), 5u);
  // Round the loop and on to the first way point again after one more eating stop.
  const Trail trail = Follow(a, 150, [](const Trail& t) {
    const auto eats = std::count_if(t.pauses.begin(), t.pauses.end(), [](const Pause& p) { return p.eat && p.seconds > 0; });
    return eats >= 2 && !t.points.empty() && t.points.back() == 1;
  });
  ASSERT_GE(trail.points.size(), 7u);
  const std::vector<int> loop(trail.points.begin(), trail.points.begin() + 7);
  EXPECT_EQ(loop, (std::vector<int>{0, 1, 2, 3, 4, 0, 1})) << "way points in order, then round again";
  int eats = 0;
  for (const Pause& p : trail.pauses) {
    EXPECT_NEAR(p.seconds, AnimalController::kPauseSeconds, 0.1f);
    EXPECT_TRUE(p.stood);
    EXPECT_EQ(p.clip, p.eat ? "Eat" : "Idle");
    if (!p.eat) continue;
    ++eats;
    EXPECT_TRUE(Near(p.at, a.waypointList[2], 0.05f)) << "eats only at its eat point";
  }
  EXPECT_GE(eats, 2) << "it eats each time round";
  EXPECT_EQ(Playing(a), "Walk") << "walking on after its stop";
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(HuntingAnimals, AnAlertRunRacesTwoWayPointsAtFourTimesTheWalkAndWalksOn) {
  Load("Island", Mode::MODE3_Savanna, 8);
  AnimalController& a = *Animals()[1];
  // A window that takes in a stop at a way point says nothing of the walk: measure a clear one.
  float walk = 0;
  for (int tries = 0; tries < 5 && walk <= 0.8f; ++tries) {
    ASSERT_TRUE(RunUntil([&] { return a.AnimID == AnimalController::Walk && a.MyTween.IsPlaying(); }, 30));
    walk = Speed(a);
  }
  EXPECT_GT(walk, 0.8f);
  EXPECT_LT(walk, 2.0f) << "about a metre a second";

  // A scene binding or an animation event calls it by name.
  ASSERT_EQ(a.node().CallMethod("OnAlertAnimal"), 1);
  EXPECT_TRUE(a.isAnimalOnAlert);
  ASSERT_TRUE(RunUntil([&] { return Playing(a) == "Run"; }, 0.5));
  EXPECT_NEAR(Speed(a) / walk, AnimalController::kAlertTimeScale, 0.6f);
  const Trail trail = Follow(a, 20, [&](const Trail&) { return !a.isAnimalOnAlert; });
  EXPECT_FALSE(a.isAnimalOnAlert) << "the run ends";
  EXPECT_TRUE(trail.pauses.empty()) << "no stop on the run";
  EXPECT_EQ(a.alertCount, 2) << "after two way points";
  EXPECT_EQ(a.runPointCount, 2);
  EXPECT_EQ(a.AnimID, AnimalController::Walk);
  EXPECT_NEAR(Speed(a) / walk, 1.0f, 0.25f);
  EXPECT_FALSE(MConstants::isGameOver) << "a level without a run-point limit is not lost on them";
}

// A provoked or wounded animal charges: the strike comes in front of the player (or, in an escape, it
// runs off) and the level is lost unless it dies first.
TEST_F(HuntingAnimals, AChargingAnimalThatArrivesLosesTheLevelWithItsReason) {
  struct Case {
    const char* scene;
    Mode mode;
    int level;
    HuntSet set;
    bool provokedByTheChase;  // else by a hit
    const char* reason;
  };
  const Case cases[] = {
      {"Island", Mode::MODE3_Savanna, 9, HuntSet::Savanna, true, ""},
      {"DeadLand", Mode::MODE2_Yelling, 11, HuntSet::Desert, false, ""},
      {"HuntingEnv_Green", Mode::EXPERT_MODE, 11, HuntSet::Expert, false, "You Died, Looser!!!"},
      {"HuntingEnv_Green", Mode::EXPERT_MODE, 2, HuntSet::Expert, false, "Animal Escaped In front Of Your Eyes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.level));
    const content::HuntLevelPlan plan = content::PlanHuntLevel(c.set, c.level);
    ASSERT_EQ(plan.huntAttack, c.provokedByTheChase);
    MConstants::LevelFailReason = "";
    Load(c.scene, c.mode, c.level);
    AnimalController& a = *Animals()[0];
    Begin();
    const float startedAt = Time::time();
    if (c.provokedByTheChase) {
      ASSERT_TRUE(RunUntil([&] { return a.attacking; }, 3));
      EXPECT_NEAR(Time::time() - startedAt, 2.0f, 0.05f) << "the chase's first provocation";
    } else {
      Seconds(1);
      a.TakeDamage(10);
      ASSERT_TRUE(a.attacking);
    }
    const float chargedAt = Time::time();
    EXPECT_TRUE(RunUntil([&] { return Playing(a) == "Run"; }, 0.5));
    const float distanceAtStart = Vec3::Distance(a.transform().position(), SpawnPoint());
    HudMenuManager* hud = HudMenuManager::instance.Get();
    Node* alert = plan.escapeAttack ? hud->greyAlert.Get() : hud->redAlert.Get();
    ASSERT_TRUE(RunUntil([&] { return alert->activeSelf(); }, 20));
    const float struckAt = Time::time();
    // The strike comes at the way point two before the run's end (the run counts where it starts as
    // its first). The run is a closed path timed by its open length at the species' charging speed.
    const content::Species& species = *plan.animals[static_cast<size_t>(a.wayPointPos)].species;
    const std::vector<Vec3>& run = a.attackWayPointList;
    ASSERT_GE(run.size(), 3u);
    float toStrike = 0;
    float open = 0;
    for (size_t i = 1; i < run.size(); ++i) {
      open += Vec3::Distance(run[i - 1], run[i]);
      if (i + 2 < run.size()) toStrike = open;
    }
    const float closed = open + Vec3::Distance(run.back(), run.front());
    const float charge = static_cast<float>(species.runSpeed) * species.runSpeedMultiPlier;
    EXPECT_NEAR(struckAt - chargedAt, toStrike / closed * open / charge, 0.1f);
    const float distanceAtStrike = Vec3::Distance(a.transform().position(), SpawnPoint());
    if (plan.escapeAttack) {
      EXPECT_GT(distanceAtStrike, distanceAtStart + 5) << "it runs away";
    } else {
      EXPECT_LT(distanceAtStrike, 4) << "it strikes in front of the player";
      EXPECT_TRUE(RunUntil([&] { return Playing(a) == "Attack"; }, 1));
    }
    EXPECT_FALSE(MConstants::isGameOver);
    ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 10));
    EXPECT_NEAR(Time::time() - struckAt, plan.escapeAttack ? 6.0f : 2.1f, 0.05f);
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_EQ(MConstants::LevelFailReason, c.reason);
    if (!plan.escapeAttack) {
      EXPECT_TRUE(hud->bloodSplatterImg->activeSelf());
      EXPECT_GT(Vec3::Distance(a.transform().position(), SpawnPoint()), 1.0f) << "it stops short of the player";
    } else {
      EXPECT_GT(Vec3::Distance(a.transform().position(), SpawnPoint()), distanceAtStrike) << "and gets away";
    }
    ASSERT_TRUE(RunUntil([&] { return host().ActiveScene().Find("HUD/GameOverMenu/Body/FailUI")->activeInHierarchy(); }, 3));
    EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
  }
}

TEST_F(HuntingAnimals, AWoundedAnimalKilledBeforeItStrikesWinsTheLevelInstead) {
  // A desert level whose wounded animals fight back and no gunner guards.
  Load("DeadLand", Mode::MODE2_Yelling, 5);
  Begin();
  std::vector<AnimalController*> animals = Animals();
  ASSERT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, static_cast<int>(animals.size()));
  Seconds(1);
  AnimalController& charger = *animals[0];
  charger.TakeDamage(10);
  ASSERT_TRUE(RunUntil([] { return HudMenuManager::instance->redAlert->activeSelf(); }, 20));
  Seconds(1.5);
  charger.TakeDamage(charger.health);
  for (AnimalController* other : animals) {
    if (other != &charger) other->TakeDamage(other->health);
  }
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 5));
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_FALSE(HudMenuManager::instance->bloodSplatterImg->activeSelf());
}

TEST_F(HuntingAnimals, TheThermalViewShowsEveryAnimalsOrgansUntilItIsSwitchedOff) {
  Load("Island", Mode::MODE3_Savanna, 8);
  Begin();
  const std::vector<AnimalController*> animals = Animals();
  auto organs = [&](bool shown) {
    for (AnimalController* a : animals) {
      EXPECT_EQ(a->internalBodyParts.size(), 3u);
      for (const auto& part : a->internalBodyParts) EXPECT_EQ(part->activeSelf(), shown) << part->Path();
    }
    EXPECT_EQ(host().ActiveScene().Find("HUD/OrgansCamera")->activeSelf(), shown);
  };
  Seconds(0.5);
  organs(false);
  ASSERT_EQ(Ui::ClickByPath("HUD/Controls/ThermalButton"), ClickResult::Clicked);
  Seconds(0.05);
  organs(true);
  ASSERT_EQ(Ui::ClickByPath("HUD/Controls/ThermalButton"), ClickResult::Clicked);
  Seconds(0.05);
  organs(false);
}

TEST_F(HuntingAnimals, AFishKilledUnderWaterSinksAndComesBackWholeOnItsPath) {
  Load("UnderWater", Mode::MODE5_UNDERWATER, 1);
  Begin();
  const std::vector<AnimalController*> animals = Animals();
  ASSERT_EQ(animals.size(), 1u);
  AnimalController& fish = *animals[0];
  EXPECT_TRUE(fish.isSwimmingAnimal);
  ASSERT_TRUE(RunUntil([&] { return fish.MyTween.IsPlaying(); }, 2));
  EXPECT_EQ(Playing(fish), "Run");
  Seconds(2);
  const int full = fish._fullHealth;
  ASSERT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, 2) << "the fish comes back for a second kill";

  const float killedAt = Time::time();
  const float depth = fish.transform().position().y;
  fish.TakeDamage(full);
  ASSERT_TRUE(fish.killed);
  Seconds(1.4);
  EXPECT_EQ(Playing(fish), "Death");
  EXPECT_LT(fish.transform().position().y, depth - 0.3f) << "it sinks";
  EXPECT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, 2);
  Seconds(0.2);
  EXPECT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, 1) << "the kill is reported";

  ASSERT_TRUE(RunUntil([&] { return !fish.killed; }, 4));
  EXPECT_NEAR(Time::time() - killedAt, 4.0f, 0.05f);
  EXPECT_TRUE(Near(fish.transform().position(), fish.waypointList[0], 0.05f)) << "back at the start of its path";
  EXPECT_EQ(fish.health, full);
  EXPECT_EQ(fish.deathBody(), nullptr);
  EXPECT_TRUE(fish.hudElement->node().activeSelf()) << "its marker again";
  Seconds(1);
  EXPECT_EQ(Playing(fish), "Run");
  EXPECT_FALSE(Near(fish.transform().position(), fish.waypointList[0], 1.0f)) << "swimming on";

  fish.TakeDamage(full - 2);
  EXPECT_FALSE(fish.killed) << "whole again";
  fish.TakeDamage(1);
  EXPECT_TRUE(fish.killed);
  ASSERT_TRUE(RunUntil([] { return MConstants::isGameOver; }, 3));
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(HuntingAnimals, ABirdFliesItsPathWithoutStoppingAndFallsWhenKilled) {
  Load("HuntingEnv_Green", Mode::MODE4_FLYING, 1);
  Begin();
  const std::vector<AnimalController*> animals = Animals();
  ASSERT_EQ(animals.size(), 1u);
  AnimalController& bird = *animals[0];
  EXPECT_TRUE(bird.isFlyingAnimal);
  const Level* level = LevelsManager::Played();
  ASSERT_EQ(level->name(), "Flying_1");
  const content::Species& species = *content::PlanHuntLevel(HuntSet::Flying, 1).animals[0].species;
  const float loop = static_cast<float>(level->waypointDurationTime) / static_cast<float>(species.walkSpeed);
  const size_t n = bird.waypointList.size();

  const Trail trail = Follow(bird, 2.5 * loop);
  EXPECT_TRUE(trail.pauses.empty()) << "a bird never stops";
  EXPECT_TRUE(trail.alwaysHigh);
  ASSERT_GT(trail.points.size(), 2 * n);
  for (size_t i = 1; i < trail.points.size(); ++i) {
    EXPECT_EQ(trail.points[i], (trail.points[i - 1] + 1) % static_cast<int>(n)) << "every way point in turn";
  }
  EXPECT_NEAR(trail.times[n] - trail.times[0], loop, 0.1f) << "one loop in the level's time at the bird's speed";
  EXPECT_EQ(Playing(bird), "Walk");

  const int target = HudMenuManager::instance->RegisteredEnemyToKill;
  bird.TakeDamage(bird.health);
  ASSERT_NE(bird.deathBody(), nullptr);
  Seconds(3);
  EXPECT_LT(bird.transform().position().y, 2.0f) << "it falls to the ground";
  EXPECT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, target - 1);
  Seconds(3);
  EXPECT_TRUE(bird.killed) << "the body stays where it fell";
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(HuntingAnimals, ADinosaurLevelOfACampaignSceneSetsItsDinosaursWalking) {
  const int number = 8;
  const content::HuntLevelPlan plan = content::PlanHuntLevel(HuntSet::Dino, number);
  Load("OilExtraction", Mode::DINO_MODE, number);
  ASSERT_EQ(LevelsManager::Played()->name(), "Dino_8");
  const std::vector<AnimalController*> dinos = Animals();
  ASSERT_EQ(dinos.size(), plan.animals.size());
  ASSERT_GE(dinos.size(), 2u);
  Begin("LevelsManager/Dino_8/Briefing");
  std::vector<bool> walked(dinos.size(), false);
  ASSERT_TRUE(RunUntil(
      [&] {
        for (size_t i = 0; i < dinos.size(); ++i) {
          const AnimalController& d = *dinos[i];
          walked[i] = walked[i] || (!Near(d.transform().position(), d.waypointList[0], 2.0f) && Playing(d) == "Walk");
        }
        return std::all_of(walked.begin(), walked.end(), [](bool w) { return w; });
      },
      20));
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

}  // namespace
