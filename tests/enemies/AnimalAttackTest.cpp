// The attack run of a hunted animal: the strike near the end of the run and the loss it brings, the
// escape of the expert levels, the approach to a prey animal and the jeep triggers.
#include <gtest/gtest.h>

#include "enemies/AnimalFixture.h"
#include "enemies/AttackTrigger.h"
#include "engine/physics/BoxCollider.h"

namespace {

using engine::Vec3;
using testing_support::AnimalTest;
using Mode = MConstants::GAME_MODES;
using States = AnimalController::States;

// An animal walking near the start of a four-point attack run: start, (0,0,10), (10,0,10), (10,0,0).
// The run reports its start as way point 0, so the strike point of a four-point run (index 2) is
// (0,0,10).
class AnimalAttack : public AnimalTest {
 protected:
  // Builds the run first, then the animal; setUp is applied last, while the animal is still
  // inactive, so a test can override the run speed or add a prey before start-up. The walk leads
  // along -z, away from the run's first leg, so an animal seen at the strike point must have taken
  // the run.
  AnimalController* Attacker(const std::function<void(AnimalController&)>& setUp = {}) {
    attackPath = Path("AttackRun", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}});
    // These answer the pause draws of the first two way points. A way point pauses on a draw above
    // 500, so two zeros keep the walk going.
    engine::Random::PushInts({0, 0});
    return Animal(Path("Walk", {{0, 0, 0}, {0, 0, -4}}), [&](AnimalController& a) {
      a.attackWayPointRoot = &attackPath->node();
      a.runSpeed = 2;
      if (setUp) setUp(a);
    });
  }
  static constexpr Vec3 kStrikePoint{0, 0, 10};

  // Null until Attacker has run, so a test that gives a second animal the same run must call
  // Attacker first.
  AIWaypointsContainer* attackPath = nullptr;
};

struct AttackCase {
  const char* name;
  Mode mode;
  bool huntAttack;
  // True when the animal is killed 1.9 s into the strike, which takes 2.1 s, so the loss must not
  // come.
  bool killedInWindow;
  const char* reason;  // the fail reason the loss leaves
};

class AnimalAttackRun : public AnimalAttack, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AnimalAttackRun, TheFirstHitStartsTheRunAndTheStrikeLosesTheLevelUnlessTheAnimalDiesFirst) {
  const AttackCase& c = GetParam();
  // The level manager plays level 1 of the current mode, so the mode has to be set before Levels
  // builds it.
  MConstants::CurrentGameMode = c.mode;
  MakeRouter(Target::SERVICE);
  MakeFacade();
  FinishDependencyCheck();
  // With two targets registered, the death of this animal cannot be the last kill that wins the
  // level.
  Hud()->RegisteredEnemyToKill = 2;
  Levels([&](Level& l) {
    l.animalAttackMission = true;
    l.huntAnimalAttackMission = c.huntAttack;
    l.waypointDurationTime = 10;
  });
  AnimalController* a = Attacker();
  ASSERT_TRUE(Started(a));
  // Attacker was given no setUp, so canAttack was not set by the test. The hit itself, in an
  // attack mission, must set it and start the run; 10 of 100 health leaves the animal far from
  // death.
  a->TakeDamage(10);
  EXPECT_TRUE(a->canAttack);
  EXPECT_TRUE(a->attacking);
  EXPECT_FALSE(a->isHIt) << "the run replaces the hit reaction";
  EXPECT_TRUE(Plays(*a, AnimalController::Run));
  EXPECT_EQ(a->currentState, States::Running);
  EXPECT_EQ(a->attackWayPointList.size(), 4u);

  // The red alert marks the moment the strike begins, and the times below count from here.
  ASSERT_TRUE(RunUntil([&] { return hud->redAlert->activeSelf(); }, 20));
  EXPECT_TRUE(Near(a->transform().position(), kStrikePoint, 0.1f));
  EXPECT_TRUE(Plays(*a, AnimalController::Attack));
  // The strike plays at a quarter of the normal animator speed. The speed has to return to 1
  // afterwards, whether the strike lands or the animal dies first.
  EXPECT_FLOAT_EQ(animator->speed, 0.25f);
  EXPECT_FALSE(a->MyTween.IsPlaying());
  if (c.killedInWindow) {
    Seconds(1.9);
    a->TakeDamage(1000);
  } else {
    Seconds(2.0);
    EXPECT_FALSE(MConstants::isGameOver) << "the strike takes 2.1 s";
  }
  // Brings the killed case to about 2.1 s and the others to 2.2 s after the strike began, so the
  // alert and the slowed animator must be reset in both.
  Seconds(0.2);
  EXPECT_FALSE(hud->redAlert->activeSelf());
  EXPECT_FLOAT_EQ(animator->speed, 1);
  EXPECT_EQ(MConstants::isGameOver, !c.killedInWindow);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_EQ(hud->bloodSplatterImg->activeSelf(), !c.killedInWindow);
  EXPECT_EQ(MConstants::LevelFailReason, c.reason);
  EXPECT_EQ(log_.Contains("L1Fail"), !c.killedInWindow);
  // Gives the loss's menu time to appear: it is looked for about 3.3 s after the strike began,
  // while the loss itself was checked at 2.2 s.
  Seconds(1.1);
  EXPECT_EQ(hud->gameOverMenu->activeSelf(), !c.killedInWindow);
}

// A campaign loss leaves the reason empty, while the expert mode writes one that depends on the
// hunt attack flag. The texts are compared character by character, spelling included.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimalAttackRun,
    ::testing::Values(AttackCase{"Campaign", Mode::MODE1, false, false, ""},
                      AttackCase{"CampaignKilledInTime", Mode::MODE1, false, true, ""},
                      AttackCase{"Expert", Mode::EXPERT_MODE, false, false, "You Died, Looser!!!"},
                      AttackCase{"ExpertHuntAttack", Mode::EXPERT_MODE, true, false,
                                 "You Failed To Save The Animals, That's Sad."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimalAttack, InAnAttackMissionAHitLeavingOneKillsInsteadOfStartingTheRun) {
  Hud()->RegisteredEnemyToKill = 2;
  Levels([](Level& l) { l.animalAttackMission = true; });
  AnimalController* a = Attacker();
  ASSERT_TRUE(Started(a));
  // 100 - 99 leaves 1, which already counts as dead. Death therefore has to be decided before the
  // run, or a dying animal would go on the attack.
  a->TakeDamage(99);
  EXPECT_TRUE(a->killed);
  EXPECT_FALSE(a->attacking);
}

TEST_F(AnimalAttack, TheRunKeepsTheAnimalsHeadingUpright) {
  Hud();
  Levels();
  AnimalController* a = Attacker([](AnimalController& a) { a.canAttack = true; });
  ASSERT_TRUE(Started(a));
  // A pitch of 20 degrees and a heading of 90: the start of the run must drop the pitch and keep
  // the heading.
  a->transform().SetRotation(engine::Quat::Euler(20, 90, 0));
  a->StartAttack();
  const engine::Quat q = a->transform().rotation();
  // The rotation must stay a unit quaternion. Merely zeroing x and z of this one would leave y² +
  // w² = cos²(10°), about 0.97, and so a rotation that is no longer normalised.
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5);
  const Vec3 angles = a->transform().eulerAngles();
  EXPECT_NEAR(angles.x, 0, 0.01);
  EXPECT_NEAR(angles.y, 90, 0.01);
  EXPECT_NEAR(angles.z, 0, 0.01);
}

TEST_F(AnimalAttack, ASecondRunAfterAPreyAttackRebuildsItsPathAndStrikesAtTheSamePoint) {
  Hud();
  Levels();
  engine::Node* prey = Make("Prey");
  // The prey stands on the run's first leg, from z = 0 to z = 10, so the attacker comes within 2 m
  // of it at about z = 3, well before the strike point.
  prey->transform.SetPosition({0, 0, 5});
  auto* preyAnimal = prey->AddComponent<AnimalController>();
  preyAnimal->isPreyAnimal = true;
  AnimalController* a = Attacker([&](AnimalController& a) {
    a.canAttack = true;
    a.targetPreyAnimal = preyAnimal;
  });
  ASSERT_TRUE(Started(a));
  a->StartAttack();
  // Within 2 m of the prey the attack begins and the run stops counting as attacking.
  ASSERT_TRUE(RunUntil([&] { return !a->attacking; }, 10));
  EXPECT_TRUE(log_.Contains("...................."));
  EXPECT_TRUE(hud->redAlert->activeSelf());
  host().DestroyNow(prey);  // the attack took its prey
  const Vec3 from = a->transform().position();
  EXPECT_NEAR(from.z, 3, 0.1);
  Seconds(0.2);
  EXPECT_FALSE(hud->redAlert->activeSelf());

  a->StartAttack();
  // Still four, not eight: the second start replaces the list of the first run instead of adding
  // to it.
  EXPECT_EQ(a->attackWayPointList.size(), 4u);
  // The first entry is where the animal stands now, about (0,0,3), in place of the run's own
  // start. The count stays the same, so the strike index still falls on (0,0,10).
  EXPECT_TRUE(Near(a->attackWayPointList[0], from, 0.001f));
  ASSERT_TRUE(RunUntil([&] { return hud->redAlert->activeSelf(); }, 10));
  EXPECT_TRUE(Near(a->transform().position(), kStrikePoint, 0.1f));
}

TEST_F(AnimalAttack, AStartIsIgnoredWhileAttackingAndAfterAStoryCameraStop) {
  Hud();
  Levels();
  AnimalController* a = Attacker([](AnimalController& a) { a.canAttack = true; });
  // The second animal uses the same run and may attack too, so the story camera stop is what holds
  // it back below.
  AnimalController* stopped = Animal(Path("Walk2", {{20, 0, 0}, {20, 0, 4}}), [&](AnimalController& b) {
    b.canAttack = true;
    b.attackWayPointRoot = &attackPath->node();
  });
  ASSERT_TRUE(Started(a));
  a->StartAttack();
  Seconds(1);
  // A restarted run would begin a new tween with its elapsed time near zero, so an unchanged value
  // shows that the second start did nothing.
  const float elapsed = a->MyTween.Elapsed();
  a->StartAttack();
  EXPECT_FLOAT_EQ(a->MyTween.Elapsed(), elapsed) << "the run was not restarted";
  stopped->PauseTweenOnArrow();
  stopped->StartAttack();
  EXPECT_FALSE(stopped->attacking);
}

TEST_F(AnimalAttack, AnExpertEscapeRunsOffAndLosesTheLevelSixSecondsLaterWithoutAStrike) {
  MConstants::CurrentGameMode = Mode::EXPERT_MODE;
  Hud();
  Levels([](Level& l) {
    l.escapeAttackMission = true;
    l.waypointDurationTime = 10;
  });
  AnimalController* a = Attacker([](AnimalController& a) { a.canAttack = true; });
  ASSERT_TRUE(Started(a));
  a->OnAlertAnimal();  // in an escape mission the alert is the run
  EXPECT_TRUE(a->attacking);
  // At the point where other runs strike, an escape shows the grey alert instead of the red one
  // and slows both the animation and the movement to 0.8.
  ASSERT_TRUE(RunUntil([&] { return hud->greyAlert->activeSelf(); }, 20));
  EXPECT_TRUE(Near(a->transform().position(), kStrikePoint, 0.1f));
  EXPECT_TRUE(Plays(*a, AnimalController::Swim));
  EXPECT_FLOAT_EQ(animator->speed, 0.8f);
  EXPECT_FLOAT_EQ(a->MyTween.timeScale(), 0.8f);
  bool struck = false;
  // The red alert is looked at on every step, not just at the end, so a strike that came and went
  // before the loss would still be caught. Seven seconds leave room for the loss at six.
  host().RunUntil(
      [&] {
        struck = struck || hud->redAlert->activeSelf();
        return MConstants::isGameOver;
      },
      7);
  EXPECT_FALSE(struck);
  EXPECT_FALSE(hud->greyAlert->activeSelf());
  EXPECT_EQ(MConstants::LevelFailReason, "Animal Escaped In front Of Your Eyes");
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_TRUE(a->MyTween.IsPlaying()) << "it runs on";
}

// The last bullet wins without killing its target, so the target's strike or escape may still end
// after the win: the win stands, with no fail reason written over it.
class AnimalRunAfterAWin : public AnimalAttack, public ::testing::WithParamInterface<bool> {};

TEST_P(AnimalRunAfterAWin, LeavesTheWinStanding) {
  const bool escape = GetParam();
  MConstants::CurrentGameMode = escape ? Mode::EXPERT_MODE : Mode::MODE3_Savanna;
  HudMenuManager* h = Hud();
  Levels([&](Level& l) {
    l.animalAttackMission = true;
    l.escapeAttackMission = escape;
    l.waypointDurationTime = 10;
  });
  AnimalController* a = Attacker([](AnimalController& a) { a.canAttack = true; });
  ASSERT_TRUE(Started(a));
  a->StartAttack();
  // Waiting for the alert puts the win inside the open window: after the strike or escape has
  // begun and before it has ended.
  engine::Node* alert = escape ? h->greyAlert.Get() : h->redAlert.Get();
  ASSERT_TRUE(RunUntil([&] { return alert->activeSelf(); }, 20));
  // Cleared so that text found here at the end can only have been written after the win.
  MConstants::LevelFailReason = "";
  h->GameComplete();
  // Outlasts both endings, the strike's 2.1 s and the escape's 6 s, so either would have had its
  // chance to overwrite the win.
  Seconds(7);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_EQ(MConstants::LevelFailReason, "");
  EXPECT_TRUE(h->rewardMenu->activeSelf()) << "the win's panel, not the loss's menu";
  EXPECT_FALSE(h->gameOverMenu->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(StrikeAndEscape, AnimalRunAfterAWin, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Escape" : "Strike"; });

TEST_F(AnimalAttack, APreyWithinTheAttackDistanceStartsTheAttackAtOnce) {
  Hud();
  Levels();
  // The runs lead away from the prey, so only the distance at the start counts.
  const std::pair<float, bool> cases[] = {{1.9f, true}, {2.0f, false}};
  std::vector<AnimalController*> animals;
  for (auto [distance, attacks] : cases) {
    // The count of animals made so far sets the place: x = 0 for the first and 50 for the second,
    // which keeps each far from the other's prey.
    const float x = 50.0f * static_cast<float>(animals.size());
    AIWaypointsContainer* run = Path("Run", {{x, 0, 0}, {x - 10, 0, 0}, {x - 10, 0, -10}, {x, 0, -10}});
    engine::Node* prey = Make("Prey");
    prey->transform.SetPosition({x + distance, 0, 0});
    AnimalController* preyAnimal = prey->AddComponent<AnimalController>();
    engine::Random::PushInts({0, 0});
    animals.push_back(Animal(Path("Walk", {{x, 0, 0}, {x, 0, 4}}), [&](AnimalController& a) {
      a.canAttack = true;
      a.attackWayPointRoot = &run->node();
      a.targetPreyAnimal = preyAnimal;
    }));
  }
  for (AnimalController* a : animals) ASSERT_TRUE(Started(a));
  for (AnimalController* a : animals) {
    // The animals have walked on while the others were starting. Putting each back on its first
    // way point makes the distance to its prey exactly 1.9 or 2.0 m, and the limit is strict: 2.0
    // m does not attack.
    a->transform().SetPosition(a->waypointList[0]);
    a->StartAttack();
  }
  Frames(3);
  for (size_t i = 0; i < animals.size(); ++i) {
    EXPECT_EQ(Plays(*animals[i], AnimalController::Attack), cases[i].second) << cases[i].first << " m";
    EXPECT_EQ(animals[i]->attacking, !cases[i].second);
  }
}

TEST_F(AnimalAttack, AJeepStartsTheListedRunsAndTheFinalPointWinsForAnyPasser) {
  Hud();
  Levels();
  AnimalController* a = Attacker([](AnimalController& a) { a.canAttack = true; });
  ASSERT_TRUE(Started(a));
  engine::Node* jeep = Make("Jeep");
  jeep->tag = "Jeep";
  auto* jeepBody = jeep->AddComponent<engine::BoxCollider>();
  auto* walker = Make("Walker")->AddComponent<engine::BoxCollider>();
  auto* trigger = Make("Trigger")->AddComponent<AttackTrigger>();
  trigger->animalControllers.emplace_back(a);
  auto* finish = Make("Finish")->AddComponent<AttackTrigger>();
  finish->isFinalPoint = true;

  // The trigger is called directly, so no collider has to overlap another. A passer without the
  // Jeep tag must not start the run.
  trigger->OnTriggerBegin(*walker);
  EXPECT_FALSE(a->attacking);
  trigger->OnTriggerBegin(*jeepBody);
  EXPECT_TRUE(a->attacking);
  EXPECT_FALSE(MConstants::isGameOver);
  // The same untagged walker that could not start a run does win at the final point, where the tag
  // is not asked for.
  finish->OnTriggerBegin(*walker);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
}

}  // namespace
