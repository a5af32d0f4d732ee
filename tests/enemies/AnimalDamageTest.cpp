// Damage, death and respawn of a hunted animal: the death threshold, the organ banner of the killing
// shot, the kill report and mission count, what becomes of the body in each mode, the reset to the
// path start and the stops without a report.
#include <gtest/gtest.h>

#include "enemies/AnimalFixture.h"
#include "engine/physics/RigidBody.h"

namespace {

using engine::Vec3;
using testing_support::AnimalTest;
using Mode = MConstants::GAME_MODES;

TEST_F(AnimalTest, AHitLeavingTwoOnlyHurtsAndOneLeavingOneOrLessKills) {
  // Ten registered targets keep the three deaths below from winning the level and ending the test
  // early.
  Hud()->RegisteredEnemyToKill = 10;
  Levels();
  struct Case {
    int damage;
    bool hitReaction;
    bool killed;
  };
  // From 100 health these leave 2, 1, 0 and -50. Death comes at 1 or less but the hit reaction
  // needs health above 0, so the hit of 99 is the one that gives both.
  const Case cases[] = {{98, true, false}, {99, true, true}, {100, false, true}, {150, false, true}};
  std::vector<AnimalController*> animals;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float z = 10.0f * static_cast<float>(i);
    animals.push_back(Animal(Path("Path", {{0, 0, z}, {4, 0, z}})));
  }
  // Lets the animals get through their start-up before they are hit.
  Seconds(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    AnimalController* a = animals[i];
    a->TakeDamage(cases[i].damage);
    EXPECT_EQ(a->isHIt, cases[i].hitReaction) << cases[i].damage;
    EXPECT_EQ(a->killed, cases[i].killed) << cases[i].damage;
    EXPECT_EQ(Plays(*a, AnimalController::Death), cases[i].killed) << cases[i].damage;
    // The bar follows health above 0, not death: the animal killed with 1 health left still shows
    // it.
    EXPECT_EQ(a->healthBarBg->activeSelf(), a->health > 0) << cases[i].damage;
  }
  // 2 of 100 health left.
  EXPECT_FLOAT_EQ(animals[0]->healthBarImage->fillAmount(), 0.02f);
  Seconds(0.6);
  EXPECT_FALSE(animals[0]->isHIt) << "the hit reaction lasts 0.5 s";
  // The hit reaction paused the walk; its end resumes it.
  EXPECT_TRUE(animals[0]->MyTween.IsPlaying() || animals[0]->currentState == AnimalController::States::Idle);
}

// ---- Organ banner ----

struct OrganCase {
  const char* name;
  bool AnimalController::*organ;  // set by the hit dispatch before the hit; nullptr: a body shot
  int damage;                     // from 100
  int level;                      // campaign level number
  int head, heart, lung;          // counters afterwards
  const char* sprite;             // the banner's picture ("" when none was picked)
  bool bannerShown;
};

class AnimalOrganBanner : public AnimalTest, public ::testing::WithParamInterface<OrganCase> {};

// Each case hits the same organ twice, first for 10 and then for the rest of its damage, so a
// counter of 1 shows that the first hit was not counted.
TEST_P(AnimalOrganBanner, OnlyTheKillingShotsOrganIsCountedAndShownForFiveSeconds) {
  const OrganCase& c = GetParam();
  MConstants::CurrentLevelNumber = c.level;
  Hud()->RegisteredEnemyToKill = 10;
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {4, 0, 0}}));
  Seconds(1);
  // A first, non-killing hit on the same organ.
  if (c.organ) a->*c.organ = true;
  a->TakeDamage(10);
  if (c.organ) a->*c.organ = true;
  // The two hits add up to the case's damage: for 99 they are 10 and 89, which leave 1 health and
  // still kill.
  a->TakeDamage(c.damage - 10);
  EXPECT_EQ(hud->headShotCount, c.head);
  EXPECT_EQ(hud->heartShotCount, c.heart);
  EXPECT_EQ(hud->lungShotCount, c.lung);
  // The picture and the banner are checked apart, since on level two the picture is picked
  // although the banner stays hidden.
  EXPECT_EQ(hud->organAlertImage->spriteName(), c.sprite);
  EXPECT_EQ(hud->organAlertImage->node().activeSelf(), c.bannerShown);
  // Looks at 4.9 s and again at 5.1 s, on either side of the five seconds the banner lasts.
  Seconds(4.9);
  EXPECT_EQ(hud->organAlertImage->node().activeSelf(), c.bannerShown);
  Seconds(0.2);
  EXPECT_FALSE(hud->organAlertImage->node().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Organs, AnimalOrganBanner,
    ::testing::Values(
        // A kill that leaves exactly 1 keeps its organ.
        OrganCase{"HeadKillLeavingOne", &AnimalController::headShot, 99, 3, 1, 0, 0, "HeadShot", true},
        OrganCase{"HeartKill", &AnimalController::heartShot, 100, 3, 0, 1, 0, "HeartShot", true},
        OrganCase{"LungKill", &AnimalController::lungShot, 120, 3, 0, 0, 1, "LungShot", true},
        OrganCase{"HeadHitWithoutKill", &AnimalController::headShot, 50, 3, 0, 0, 0, "", false},
        OrganCase{"BodyKill", nullptr, 100, 3, 0, 0, 0, "", false},
        // The first campaign levels count the organ but show no banner.
        OrganCase{"HeadKillOnLevelTwo", &AnimalController::headShot, 100, 2, 1, 0, 0, "HeadShot", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimalTest, OnTheFirstCampaignLevelsTheKillingOrganStaysSet) {
  // Level 3 already shows the banner, so on level 5 the organ flag is kept by a wider range of
  // levels than the one that hides the banner.
  MConstants::CurrentLevelNumber = 5;
  Hud()->RegisteredEnemyToKill = 10;
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {4, 0, 0}}));
  Seconds(1);
  a->heartShot = true;
  a->TakeDamage(100);
  EXPECT_TRUE(a->heartShot);
  EXPECT_EQ(hud->heartShotCount, 1);
}

// ---- Kill report and missions ----

TEST_F(AnimalTest, AKillIsReportedOneAndAHalfSecondsLaterExceptForDecorationAndEnvironmentAnimals) {
  Hud()->RegisteredEnemyToKill = 5;
  Levels();
  AnimalController* hunted = Animal(Path("P0", {{0, 0, 0}, {4, 0, 0}}));
  AnimalController* decoration = Animal(Path("P1", {{0, 0, 10}, {4, 0, 10}}), [](AnimalController& a) { a.isDummyAnimal = true; });
  AnimalController* scenery = Animal(Path("P2", {{0, 0, 20}, {4, 0, 20}}), [](AnimalController& a) { a.isEnvAnimal = true; });
  Seconds(1);
  for (AnimalController* a : {hunted, decoration, scenery}) a->TakeDamage(100);
  // The report is due 1.5 s after the death, so the count is read at 1.4 s and again at 1.6 s.
  Seconds(1.4);
  EXPECT_EQ(hud->RegisteredEnemyToKill, 5);
  Seconds(0.2);
  // Three animals died but only the hunted one is taken off the count. The mission counter below
  // still takes in all three.
  EXPECT_EQ(hud->RegisteredEnemyToKill, 4);
  EXPECT_EQ(MissionCounter("HUNT_ANIMALS"), 3);
  EXPECT_EQ(MissionCounter("HUNT_DINOS"), 0);
}

TEST_F(AnimalTest, ADinosaurDeathCountsForTheDinosaurMission) {
  MConstants::CurrentGameMode = Mode::DINO_MODE;
  Hud()->RegisteredEnemyToKill = 5;
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {4, 0, 0}}));
  Seconds(1);
  a->TakeDamage(100);
  a->TakeDamage(100);  // a hit on a dead animal only lowers its health
  // Read with no time passed since the death, so the mission counts at the death itself and does
  // not wait for the delayed kill report. The second hit must not count again.
  EXPECT_EQ(MissionCounter("HUNT_DINOS"), 1);
  EXPECT_EQ(MissionCounter("HUNT_ANIMALS"), 0);
}

// ---- What becomes of the body ----

enum class Outcome { Respawned, Removed, Stays };

// One kill in one mode and kind of level. For a body that stays, the time is the 3 s at which a
// respawn in the same mode would have come.
struct BodyCase {
  const char* name;
  Mode mode;
  bool continuous;
  bool saveMission;
  bool flying, swimming;
  Outcome outcome;
  double at;  // seconds after the death at which it happens
};

class AnimalBody : public AnimalTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(AnimalBody, AfterTheKillReportTheBodyIsRemovedKeptOrBackOnItsPathAtFullHealth) {
  const BodyCase& c = GetParam();
  MConstants::CurrentGameMode = c.mode;
  Hud()->RegisteredEnemyToKill = 10;
  Levels([&](Level& l) {
    l.continuosRunningMission = c.continuous;
    l.IsSaveMission = c.saveMission;
    l.waypointDurationTime = 20;
  });
  const Vec3 start{0, 0, 0};
  AnimalController* a = Animal(Path("Path", {start, {10, 0, 0}, {10, 0, 10}}), [&](AnimalController& a) {
    // Not the usual 100, so a respawn that gave back a fixed amount would be noticed.
    a.health = 150;
    a.startWaitTime = 0.5f;
    a.isFlyingAnimal = c.flying;
    a.isSwimmingAnimal = c.swimming;
  });
  // Keeps the first two way points from pausing, so that the animal is away from its start when it
  // dies.
  engine::Random::PushInts({0, 0});
  // Fish of an ordinary underwater level stay where they are.
  const bool moves = c.mode != Mode::MODE5_UNDERWATER || c.continuous;
  if (moves) {
    ASSERT_TRUE(Started(a));
  }
  Seconds(2);
  a->TakeDamage(150);
  ASSERT_TRUE(a->killed);
  // A respawn is seen to put the animal back only when it died away from its start.
  if (c.outcome == Outcome::Respawned) {
    ASSERT_FALSE(Near(a->transform().position(), start, 1.0f));
  }
  // Birds and fish get a rigid body on death, which carries them down; an animal on the ground
  // gets none.
  EXPECT_EQ(a->deathBody() != nullptr, c.flying || c.swimming);
  if (c.swimming) {
    EXPECT_FLOAT_EQ(a->deathBody()->mass(), 1000);
    EXPECT_FLOAT_EQ(a->deathBody()->drag(), 10);
  }
  // This reference turns empty once the animal is destroyed, so a removal can be checked without
  // touching the raw pointer, which would then dangle.
  engine::Ref<AnimalController> animal(a);

  // Stops 0.05 s before the expected moment and then steps to 0.05 s after it, which pins the time
  // to a tenth of a second.
  Seconds(c.at - 0.05);
  ASSERT_TRUE(animal);
  EXPECT_TRUE(a->killed);
  Seconds(0.1);
  switch (c.outcome) {
    case Outcome::Removed:
      EXPECT_FALSE(animal);
      return;
    case Outcome::Stays:
      // Ten more seconds show that a body that stays is neither removed nor respawned late, and
      // that its path is gone.
      Seconds(10);
      ASSERT_TRUE(animal);
      EXPECT_TRUE(a->killed);
      EXPECT_FALSE(a->MyTween.IsActive());
      return;
    case Outcome::Respawned:
      break;
  }
  ASSERT_TRUE(animal);
  EXPECT_FALSE(a->killed);
  EXPECT_EQ(a->health, 150);
  EXPECT_TRUE(Near(a->transform().position(), start, 0.3f));
  Seconds(0.25);  // an expert path starts up to 0.2 s after the respawn
  EXPECT_TRUE(a->MyTween.IsPlaying());
  Frames(1);
  EXPECT_EQ(a->GetComponent<engine::RigidBody>(), nullptr) << "the falling body is taken away";
  // It takes as many shots as before.
  a->TakeDamage(100);
  EXPECT_FALSE(a->killed);
}

// A continuous run brings the animal back after 3 s, or 4 s under water, unless the level is a
// save mission. Without one the body is removed after 5, 6 or 8 s depending on the mode, or kept
// in the expert and flying modes.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimalBody,
    ::testing::Values(BodyCase{"CampaignRun", Mode::MODE1, true, false, false, false, Outcome::Respawned, 3.0},
                      BodyCase{"CampaignRunBird", Mode::MODE1, true, false, true, false, Outcome::Respawned, 3.0},
                      BodyCase{"CampaignRunSaveMission", Mode::MODE1, true, true, false, false, Outcome::Removed, 5.0},
                      BodyCase{"CampaignWalk", Mode::MODE1, false, false, false, false, Outcome::Removed, 5.0},
                      BodyCase{"UnderwaterRunFish", Mode::MODE5_UNDERWATER, true, false, false, true, Outcome::Respawned, 4.0},
                      BodyCase{"UnderwaterStillFish", Mode::MODE5_UNDERWATER, false, false, false, true, Outcome::Removed, 6.0},
                      BodyCase{"ExpertRun", Mode::EXPERT_MODE, true, false, false, false, Outcome::Respawned, 3.0},
                      BodyCase{"ExpertWalk", Mode::EXPERT_MODE, false, false, false, false, Outcome::Stays, 3.0},
                      BodyCase{"FlyingRunBird", Mode::MODE4_FLYING, true, false, true, false, Outcome::Respawned, 3.0},
                      BodyCase{"FlyingWalkBird", Mode::MODE4_FLYING, false, false, true, false, Outcome::Stays, 3.0},
                      BodyCase{"Survival", Mode::SURVIVAL_MODE, false, false, false, false, Outcome::Removed, 8.0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Reset to the path start ----

TEST_F(AnimalTest, AResetPutsTheAnimalBackAtItsOwnFullHealthAndAHuntAttackLevelSendsItAgain) {
  Hud()->RegisteredEnemyToKill = 10;
  Levels([](Level& l) { l.huntAnimalAttackMission = true; });
  AIWaypointsContainer* run = Path("AttackRun", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {10, 0, 0}}), [&](AnimalController& a) {
    a.health = 250;
    a.canAttack = true;
    a.attackWayPointRoot = &run->node();
  });
  ASSERT_TRUE(Started(a));
  a->StartAttack();
  Seconds(1);
  // Leaves 150 of 250, so the reset has both lost health and a run in progress to undo.
  a->TakeDamage(100);
  ASSERT_TRUE(a->attacking);
  a->ResetPosition();
  EXPECT_EQ(a->health, 250);
  EXPECT_FALSE(a->attacking);
  // The list must be empty after a reset, as the next start builds it again from the place where
  // the animal then stands.
  EXPECT_TRUE(a->attackWayPointList.empty());
  EXPECT_TRUE(Near(a->transform().position(), {0, 0, 0}, 0.001f));
  EXPECT_TRUE(Plays(*a, AnimalController::Walk));
  EXPECT_TRUE(log_.Contains("ResetPosition........................."));
  // The new run is due 3 s after the reset, so it is looked for at 2.9 s and at 3.1 s. Nothing
  // calls StartAttack here; the hunt attack level sends the animal by itself.
  Seconds(2.9);
  EXPECT_FALSE(a->attacking);
  Seconds(0.2);
  EXPECT_TRUE(a->attacking);
}

// ---- Stops without a report ----

TEST_F(AnimalTest, StopsForTheStoryCameraTheKillCamAndDecorationsReportNothing) {
  Hud()->RegisteredEnemyToKill = 10;
  Levels();
  AnimalController* story = Animal(Path("P0", {{0, 0, 0}, {4, 0, 0}}));
  AnimalController* killCam = Animal(Path("P1", {{0, 0, 10}, {4, 0, 10}}));
  AnimalController* decoration = Animal(Path("P2", {{0, 0, 20}, {4, 0, 20}}), [](AnimalController& a) { a.isDummyAnimal = true; });
  engine::Random::PushInts({0, 0, 0, 0});
  Seconds(1);
  story->OnDeadByStoryCamera();
  EXPECT_TRUE(Plays(*story, AnimalController::Death));
  // The story camera stop plays the death animation without marking the animal killed, unlike the
  // decoration's death below.
  EXPECT_FALSE(story->killed);
  EXPECT_FALSE(story->MyTween.IsActive());
  killCam->WaitForGunShot();
  EXPECT_FALSE(killCam->MyTween.IsActive());
  // Taken after the stop, so any drift in the following 4 s would show.
  const Vec3 held = killCam->transform().position();
  decoration->DummyDeath();
  EXPECT_TRUE(decoration->killed);
  EXPECT_TRUE(Plays(*decoration, AnimalController::Death));
  // Well past the 1.5 s after which a kill would be reported, so an unchanged count means that no
  // report was made.
  Seconds(4);
  EXPECT_EQ(hud->RegisteredEnemyToKill, 10);
  EXPECT_TRUE(Near(killCam->transform().position(), held, 0.0001f));
}

class AnimalWrongOrgan : public AnimalTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnimalWrongOrgan, DeathLosesTheLevelUnlessItHasEndedMeanwhile) {
  const bool wonMeanwhile = GetParam();
  Hud()->RegisteredEnemyToKill = 5;
  Levels();
  AnimalController* a = Animal(Path("P", {{0, 0, 0}, {4, 0, 0}}));
  Frames(1);
  a->health = 1;
  // The animal is killed as soon as the routine starts, while the loss follows later. A win in
  // between must stand.
  a->StartRoutine(a->DieButLevelFail());
  EXPECT_TRUE(a->killed);
  if (wonMeanwhile) hud->GameComplete();
  // Long enough for the loss to arrive. The game is over in both cases, so only the win flag tells
  // them apart.
  Seconds(1.6);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_EQ(MConstants::isPlayerWin, wonMeanwhile);
}

INSTANTIATE_TEST_SUITE_P(Ends, AnimalWrongOrgan, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WonMeanwhile" : "StillPlaying"; });

}  // namespace
