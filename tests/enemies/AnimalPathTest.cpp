// The hunted animal on its path: the path of each mode, the pauses, the alert run, run points, the
// thermal organs and the decoration animal.
#include <gtest/gtest.h>

#include "enemies/AnimalFixture.h"
#include "engine/Clock.h"
#include "levels/SurvivalLevelsManager.h"

namespace {

using engine::Vec3;
using testing_support::AnimalTest;
using Mode = MConstants::GAME_MODES;
using States = AnimalController::States;

// ---- The path of each mode ----

struct PathCase {
  // One mode and level kind with the tween it must produce. In the row without a path the duration
  // and time scale are not checked.
  const char* name;
  Mode mode;
  bool continuous;
  bool hasPath;
  // The length before the time scale is applied. The walk's 7 s are 14 m at speed 2; the 14 m are
  // the two legs of 6 and 8 m, without the 10 m that close the loop.
  float duration;   // seconds per loop
  float timeScale;
  States state;
};

class AnimalPathByMode : public AnimalTest, public ::testing::WithParamInterface<PathCase> {};

// Path 0 -> (6,0,0) -> (6,0,8): 14 m; walk 2, run 6, survival walk 3; the levels give 12 s.
TEST_P(AnimalPathByMode, BuildsThePathOfItsModeAndLevel) {
  const PathCase& c = GetParam();
  MConstants::CurrentGameMode = c.mode;
  Hud();
  Levels([&](Level& l) {
    l.continuosRunningMission = c.continuous;
    l.waypointDurationTime = 12;
  });
  // The survival mode takes its running flag from its own list of levels. The parent node stays
  // inactive until the stage is in that list, so the manager does not wake up with an empty one.
  if (c.mode == Mode::SURVIVAL_MODE) {
    engine::Node* ring = Make("Survival");
    ring->SetActive(false);
    auto* survival = ring->AddComponent<SurvivalLevelsManager>();
    auto* stage = Make("Stage0", ring)->AddComponent<SurvivalLevel>();
    stage->continuosRunningMission = c.continuous;
    survival->survivalLevels.emplace_back(stage);
    ring->SetActive(true);
  }
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {6, 0, 0}, {6, 0, 8}}), [](AnimalController& a) {
    a.walkSpeed = 2;
    a.runSpeed = 6;
    a.survivalModeWalkSpeed = 3;
  });
  engine::Random::PushInts({0, 0});  // no pause on the start's way points
  if (!c.hasPath) {
    // The same 8 s that Started allows, so an animal that is merely slow to start would be caught
    // moving.
    Seconds(8);
    EXPECT_FALSE(a->MyTween.IsActive());
    EXPECT_TRUE(Near(a->transform().position(), {0, 0, 0}));
    EXPECT_TRUE(Plays(*a, AnimalController::Walk));
    return;
  }
  ASSERT_TRUE(Started(a));
  EXPECT_FLOAT_EQ(a->MyTween.Duration(), c.duration);
  EXPECT_FLOAT_EQ(a->MyTween.timeScale(), c.timeScale);
  EXPECT_EQ(a->currentState, c.state);
  EXPECT_TRUE(Plays(*a, c.state == States::Running ? AnimalController::Run : AnimalController::Walk));
  Seconds(1);
  EXPECT_FALSE(Near(a->transform().position(), {0, 0, 0}, 0.2f)) << "the animal does not move";
  // The flying rows run without a current level, and reading one that is not there should not
  // leave an error in the log.
  EXPECT_EQ(log_.CountLevel(engine::LogLevel::Error), 0);
}

// The time scale is the walking or running speed, except for the campaign's continuous run, where
// the run speed is divided by 1.5: 6 / 1.5 = 4. The survival mode walks at its own speed of 3 and
// has a fixed 60 s instead of the level's 12.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimalPathByMode,
    ::testing::Values(PathCase{"CampaignWalk", Mode::MODE1, false, true, 7, 2, States::Walking},
                      PathCase{"CampaignRun", Mode::MODE1, true, true, 12, 4, States::Running},
                      PathCase{"ExpertWalk", Mode::EXPERT_MODE, false, true, 12, 2, States::Walking},
                      PathCase{"ExpertRun", Mode::EXPERT_MODE, true, true, 12, 6, States::Running},
                      // The flying mode plays without a current level.
                      PathCase{"FlyingWalk", Mode::MODE4_FLYING, false, true, 12, 2, States::Walking},
                      PathCase{"FlyingRun", Mode::MODE4_FLYING, true, true, 12, 6, States::Running},
                      PathCase{"UnderwaterStill", Mode::MODE5_UNDERWATER, false, false, 0, 0, States::Walking},
                      PathCase{"UnderwaterRun", Mode::MODE5_UNDERWATER, true, true, 12, 6, States::Running},
                      PathCase{"SurvivalWalk", Mode::SURVIVAL_MODE, false, true, 60, 3, States::Walking},
                      PathCase{"SurvivalRun", Mode::SURVIVAL_MODE, true, true, 60, 6, States::Running}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimalTest, AWalkingPathOfThreePointsIsAClosedCurveThatStartsOnTheFirstPoint) {
  Hud();
  Levels();
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {6, 0, 0}, {6, 0, 8}}));
  // Moved far off the path before start-up, so being found on the first way point proves that the
  // start placed it there.
  a->transform().SetPosition({30, 0, 30});
  ASSERT_TRUE(Started(a));
  EXPECT_TRUE(Near(a->transform().position(), {0, 0, 0})) << "the animal is placed on its first way point";
  engine::Random::PushInts({0, 0, 0, 0});  // no idle pauses
  // Leaving (6,0,0) for (6,0,8) the curve swings out beyond x = 6; a straight path would stay on it.
  ASSERT_TRUE(RunUntil([a] { return a->transform().position().z > 2; }, 20));
  // Tells the curve from a straight path, on which x would be exactly 6 along this leg.
  EXPECT_GT(a->transform().position().x, 6.05f);
  // Closed: it comes back round to the start.
  ASSERT_TRUE(RunUntil([a] { return a->MyTween.CompletedLoops() == 1; }, 30));
  EXPECT_TRUE(Near(a->transform().position(), {0, 0, 0}, 0.3f));
}

// ---- Pauses ----

TEST_F(AnimalTest, AnEatPointStopsTheWalkForFiveSecondsOfEating) {
  Hud();
  Levels();
  engine::Random::PushFloats({0.1f});
  engine::Random::PushInts({0, 0});  // the start's way points 0 and 1 do not pause
  // Way point 2 is (4,0,0): the path reports the start as 0 and the first point again as 1.
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, {2}));
  ASSERT_TRUE(RunUntil([&] { return Plays(*a, AnimalController::Eat); }, 10));
  const Vec3 at = a->transform().position();
  EXPECT_TRUE(Near(at, {4, 0, 0}, 0.1f));
  EXPECT_EQ(a->currentState, States::Idle);
  EXPECT_FALSE(a->MyTween.IsPlaying());
  // Eating lasts five seconds, so it must still go on at 4.9 s and be over at 5.1 s, with the
  // animal held in place in between.
  Seconds(4.9);
  EXPECT_TRUE(Plays(*a, AnimalController::Eat));
  EXPECT_TRUE(Near(a->transform().position(), at, 0.001f));
  Seconds(0.2);
  EXPECT_TRUE(Plays(*a, AnimalController::Walk));
  EXPECT_EQ(a->currentState, States::Walking);
  EXPECT_TRUE(a->MyTween.IsPlaying());
  Seconds(0.5);
  EXPECT_FALSE(Near(a->transform().position(), at, 0.2f));
}

// One arrival at way point 2, with the draw it gets there and whether it must stop.
struct PauseCase {
  const char* name;
  int draw;      // the pause draw at way point 2 (0 to 999)
  bool eatPoint;  // way point 2 is an eat point
  bool flying;
  bool pauses;
};

class AnimalPauses : public AnimalTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(AnimalPauses, AWayPointPausesOnAnEatPointOrADrawAboveFiveHundredAndNeverForABird) {
  const PauseCase& c = GetParam();
  Hud();
  Levels();
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, c.eatPoint ? std::initializer_list<int>{2}
                                                                                          : std::initializer_list<int>{}),
                               [&](AnimalController& a) { a.isFlyingAnimal = c.flying; });
  // The first two draws belong to the way points at the start, so the third is the one used at
  // (4,0,0).
  engine::Random::PushInts({0, 0, c.draw});
  ASSERT_TRUE(RunUntil([a] { return a->transform().position().x > 3.95f; }, 10));
  // Two more frames let the animal get from x = 3.95 onto the way point, where the pause is
  // decided.
  Frames(2);
  EXPECT_EQ(!a->MyTween.IsPlaying(), c.pauses);
  EXPECT_EQ(a->currentState == States::Idle, c.pauses);
  if (c.pauses) {
    // A pause at an eat point shows eating, and one that comes from the draw shows idling.
    EXPECT_TRUE(Plays(*a, c.eatPoint ? AnimalController::Eat : AnimalController::Idle));
  }
}

// 501 against 500 fixes the limit as strictly above 500. The eat point pauses even on a draw of 0,
// and the bird passes although both the eat point and its draw of 999 would stop another animal.
INSTANTIATE_TEST_SUITE_P(Draws, AnimalPauses,
                         ::testing::Values(PauseCase{"Above500", 501, false, false, true},
                                           PauseCase{"At500", 500, false, false, false},
                                           PauseCase{"EatPoint", 0, true, false, true},
                                           PauseCase{"BirdAtEatPoint", 999, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Alert run and run points ----

TEST_F(AnimalTest, AnAlertRunGoesFourTimesAsFastForTwoWayPointsWithoutPausing) {
  Hud();
  Levels();
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, {2}));
  engine::Random::PushInts({0, 0});
  // Way points 0 and 1 are behind it once it heads for (4,0,0).
  ASSERT_TRUE(RunUntil([a] { return a->transform().position().x > 1; }, 8));
  a->OnAlertAnimal();
  EXPECT_TRUE(a->isAnimalOnAlert);
  EXPECT_EQ(a->currentState, States::Running);
  EXPECT_TRUE(Plays(*a, AnimalController::Run));
  // Four times the walk speed of 1 that the fixture sets.
  EXPECT_FLOAT_EQ(a->MyTween.timeScale(), 4);
  // The eat point (2) passes without a pause; the run ends on way point 3.
  ASSERT_TRUE(RunUntil([a] { return !a->isAnimalOnAlert; }, 10));
  EXPECT_TRUE(Near(a->transform().position(), {4, 0, 4}, 0.3f));
  // Way points 2 and 3 were passed on the alert run, and each also counts as a run point towards
  // the level's limit.
  EXPECT_EQ(a->alertCount, 2);
  EXPECT_EQ(a->runPointCount, 2);
  EXPECT_EQ(a->currentState, States::Walking);
  EXPECT_TRUE(Plays(*a, AnimalController::Walk));
  EXPECT_FLOAT_EQ(a->MyTween.timeScale(), 1);
  EXPECT_TRUE(a->MyTween.IsPlaying());
}

TEST_F(AnimalTest, AnAlertIsIgnoredByDecorationsAttackersPosedAndHitAnimals) {
  Hud();
  Levels();
  std::vector<AnimalController*> animals;
  // Each of these flags alone must make the animal ignore the alert.
  const std::vector<std::function<void(AnimalController&)>> setUps = {
      [](AnimalController& a) { a.isDummyAnimal = true; },
      [](AnimalController& a) { a.canAttack = true; },
      [](AnimalController& a) { a.startInAttack = true; },
  };
  for (size_t i = 0; i < setUps.size(); ++i) {
    const float z = 10.0f * static_cast<float>(i);
    animals.push_back(Animal(Path(("P" + std::to_string(i)).c_str(), {{0, 0, z}, {4, 0, z}}), setUps[i]));
  }
  AnimalController* hit = Animal(Path("PHit", {{0, 0, 40}, {4, 0, 40}}));
  Seconds(1);
  // The hit reaction lasts 0.5 s, so the alert has to follow with no time stepped in between.
  hit->TakeDamage(10);  // in its hit reaction
  animals.push_back(hit);
  for (AnimalController* a : animals) {
    a->OnAlertAnimal();
    EXPECT_FALSE(a->isAnimalOnAlert) << a->WayPointRoot->name;
  }
}

TEST_F(AnimalTest, AnAlertIsIgnoredInAContinuousRunLevel) {
  Hud();
  Levels([](Level& l) { l.continuosRunningMission = true; });
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {4, 0, 0}}));
  // Time for the run to have started, so that the time scale read below belongs to a live tween.
  Seconds(7);
  a->OnAlertAnimal();
  EXPECT_FALSE(a->isAnimalOnAlert);
  // The run speed of 2 divided by 1.5, as in a continuous campaign run. An accepted alert would
  // have changed it to four times the walk speed.
  EXPECT_FLOAT_EQ(a->MyTween.timeScale(), 2 / 1.5f);
}

// Each alert run adds two run points, which are weighed against the limit when the animal next
// pauses. A limit of 0 means there is none.
struct RunPointCase {
  const char* name;
  int limit;
  int alertRuns;  // alert runs before the animal's first pause (each is two run points)
  bool endsLevel;
  bool wonFirst = false;  // the level is won before that pause: the win stands
};

class AnimalRunPoints : public AnimalTest, public ::testing::WithParamInterface<RunPointCase> {};

TEST_P(AnimalRunPoints, ThePauseAfterTheLimitOfRunPointsEndsTheLevelAndNoLimitNeverDoes) {
  const RunPointCase& c = GetParam();
  Hud();
  Levels([&](Level& l) { l.runPointsLimit = c.limit; });
  // Way point 4 (0,0,4) is the first eat point; the alert run covers 2 and 3.
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, {4}));
  // Enough zeros for way points 0 to 3, so the eat point at 4 is the first place where the animal
  // stops.
  engine::Random::PushInts({0, 0, 0, 0});
  ASSERT_TRUE(RunUntil([a] { return a->transform().position().x > 1; }, 8));
  // The alert comes while the animal is heading for way point 2, so its two run points are made
  // before the eat point is reached.
  for (int i = 0; i < c.alertRuns; ++i) a->OnAlertAnimal();
  // Won while the animal is still on its way, so the limit is met only after the level has ended.
  if (c.wonFirst) hud->GameComplete();
  ASSERT_TRUE(RunUntil([&] { return Plays(*a, AnimalController::Eat); }, 20));
  Frames(1);
  EXPECT_EQ(MConstants::isGameOver, c.endsLevel);
  // Reaching the limit ends the level as a loss, except where it had been won before.
  EXPECT_EQ(MConstants::isPlayerWin, c.wonFirst);
  // Past the five seconds of eating, when a walk that was still allowed to resume would have done
  // so.
  Seconds(5.1);
  // The pause that ended the level does not resume the walk.
  EXPECT_EQ(a->MyTween.IsPlaying(), !c.endsLevel);
}

// One alert run makes two points: a limit of 2 is reached and a limit of 3 is not. Without a limit
// those two points change nothing.
INSTANTIATE_TEST_SUITE_P(Limits, AnimalRunPoints,
                         ::testing::Values(RunPointCase{"NoLimit", 0, 0, false},
                                           RunPointCase{"NoLimitAfterARun", 0, 1, false},
                                           RunPointCase{"LimitReached", 2, 1, true},
                                           RunPointCase{"LimitNotReached", 3, 1, false},
                                           RunPointCase{"LimitReachedAfterAWin", 2, 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Thermal organs ----

TEST_F(AnimalTest, ThermalViewShowsEveryOrganAndTheOrganCameraWithinOnePhysicsStep) {
  Hud();
  Levels();
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {4, 0, 0}}), [&](AnimalController& a) {
    // The organs start hidden, so finding them active later must come from the thermal view.
    for (const char* organ : {"Heart", "Lung"}) {
      engine::Node* n = Make(organ, &a.node());
      n->SetActive(false);
      a.internalBodyParts.emplace_back(n);
    }
  });
  Frames(2);
  MConstants::ThermalVision = true;
  Frames(2);
  EXPECT_TRUE(hud->organsCamera->activeSelf());
  for (auto& organ : a->internalBodyParts) EXPECT_TRUE(organ->activeSelf());
  // Switching the view off has to hide the organs and the camera again, not just leave them as
  // they were.
  MConstants::ThermalVision = false;
  Frames(2);
  EXPECT_FALSE(hud->organsCamera->activeSelf());
  for (auto& organ : a->internalBodyParts) EXPECT_FALSE(organ->activeSelf());
}

// ---- Decoration animal ----

TEST_F(AnimalTest, ADecorationAnimalWithoutPathStaysPutWithItsHitZonesGoneAndTagged) {
  Hud();
  Levels();
  AnimalController* a = Animal(nullptr, [](AnimalController& a) {
    a.isDummyAnimal = true;
    a.transform().SetPosition({3, 0, 5});
  });
  Seconds(3);
  EXPECT_FALSE(a->MyTween.IsActive());
  EXPECT_TRUE(Near(a->transform().position(), {3, 0, 5}, 0.0001f));
  // Either pose is accepted, as no draw is queued to settle which one the animal takes.
  EXPECT_TRUE(Plays(*a, AnimalController::Eat) || Plays(*a, AnimalController::Idle));
  // The head zone that the fixture adds to each animal. The node remains, but it carries the
  // decoration tag and no longer has the component that handles hits.
  engine::Node* head = a->node().Find("Head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->tag, "dummyAnimal");
  EXPECT_EQ(head->GetComponent<AnimalLocationDamage>(), nullptr);
}

TEST_F(AnimalTest, AnAnimalWhoseTemplateLeftTheStartGateShutNeverStarts) {
  Hud();
  Levels();
  // The setUp runs after the fixture has opened the gate, so this shuts it again before the animal
  // wakes up.
  AnimalController* a = Animal(Path("Path", {{0, 0, 0}, {4, 0, 0}}), [](AnimalController& a) { a.isAnimalDataSet = false; });
  Seconds(3);
  EXPECT_FALSE(a->MyTween.IsActive());
  // Opening the gate late must still start the animal, so start-up has to keep waiting for the
  // flag instead of reading it once.
  a->isAnimalDataSet = true;
  EXPECT_TRUE(Started(a));
}

}  // namespace
