/*
 * Plays waves against hand-loaded targets and checks how each kill moves a level on: counters,
 * reserve calls, the next target, the next wave and the end of the level. MakeWave builds a wave
 * and Load adds one enemy as a finished spawn point would. Killing a target reports to the HUD if
 * it counts, then to its wave, which decides what follows. Waves are linked through nextWave, so a
 * chain is built from its last wave backwards. Kill counters go to the shared key-value store,
 * while results appear in the static MConstants.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaveFixture.h"
#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"

using engine::Vec3;
using testing_support::TargetDummy;

namespace {

class Waves : public testing_support::WaveTest {
 protected:
  /// A start wave with `count` spawn points whose enemies have all loaded, walked to its cover.
  Wave StartedWave(const std::string& name, std::vector<ENEMY_AI> kinds, Vec3 cover,
                   const std::function<void(ZRWave&)>& setUp = {}) {
    // There is one spawn point per enemy kind, so the last load below meets the number the wave
    // waits for. The start flag is set while the node is still inactive, before the wave can read
    // it.
    Wave w = MakeWave(name, static_cast<int>(kinds.size()), cover, {}, [&](ZRWave& wave) {
      wave.isStartWave = true;
      if (setUp) setUp(wave);
    });
    float x = -3;
    // The enemies stand in a row 15 m beyond the cover, at x offsets of -1.5, 0, 1.5 and so on.
    // enemies_ keeps the order of the kinds, so tests can pick a target by index.
    for (ENEMY_AI kind : kinds) enemies_.push_back(Load(*w.wave, kind, cover + Vec3{x += 1.5f, 0, 15}));
    return w;
  }
  int KillCounter(const char* kind) { return engine::KeyValueStore::Instance().GetInt(std::string("KillCount") + kind); }

  std::vector<TargetDummy*> enemies_;
};

}  // namespace

TEST_F(Waves, AStartWaveBeginsAtTheFirstCheckAfterItsLastLoad) {
  Wave w = MakeWave("Wave1", 3, {0, 0, 2}, {}, [](ZRWave& wave) { wave.isStartWave = true; });
  EXPECT_EQ(w.wave->animalsToCreate, 3);
  Load(*w.wave, ENEMY_AI::GANSTER2, {0, 0, 20});
  Load(*w.wave, ENEMY_AI::GANSTER1, {2, 0, 20});
  Frames(5);
  EXPECT_FALSE(w.wave->hasStarted()) << "two of three loaded";
  // The third load completes the count and permits the start, but the wave is still waiting; it
  // notices in the next frame.
  Load(*w.wave, ENEMY_AI::GANSTER1, {4, 0, 20});
  EXPECT_FALSE(w.wave->hasStarted()) << "the waiting sequence checks once per frame";
  Frames(1);
  EXPECT_TRUE(w.wave->hasStarted());
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 3);
}

TEST_F(Waves, CountKillsPerKindAndWriteTheKillCounters) {
  Wave w = StartedWave("Wave1", {ENEMY_AI::GANSTER1, ENEMY_AI::BOSS_GANGSTER1, ENEMY_AI::GANSTER1}, {0, 0, 2});
  Frames(2);
  ASSERT_TRUE(w.wave->hasStarted());
  // This is a reference into the wave, so the checks after the kills read the updated numbers.
  const WaveDetailsMap& details = w.wave->details();
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details.at("GANSTER1").totalEnemiesToKill, 2);
  EXPECT_EQ(details.at("BOSS_GANGSTER1").totalEnemiesToKill, 1);
  EXPECT_EQ(details.at("BOSS_GANGSTER1").animalIdToKill, ENEMY_AI::BOSS_GANGSTER1);

  // Targets 0 and 2 share a kind and target 1 is the boss, so two kills must land in one entry and
  // leave the other at zero.
  enemies_[0]->Kill();
  enemies_[2]->Kill();
  EXPECT_EQ(details.at("GANSTER1").totalEnemiesKilled, 2);
  EXPECT_EQ(details.at("BOSS_GANGSTER1").totalEnemiesKilled, 0);
  EXPECT_EQ(KillCounter("GANSTER1"), 2);
  EXPECT_EQ(KillCounter("BOSS_GANGSTER1"), 0);
  EXPECT_EQ(w.wave->killList().size(), 1u);
  // Another connection reads only what reached the file, as a restart after a crash would.
  EXPECT_EQ(engine::KeyValueStore(engine::KeyValueStore::Instance().Path()).GetInt("KillCountGANSTER1"), 2)
      << "each kill flushes the store";
}

TEST_F(Waves, EachKillCallsInReserveEnemiesInListOrder) {
  struct Case {
    int callCount;
    int reserves;
    std::vector<std::vector<int>> alertedAfterKill;  // reserve enemies alerted after each kill
  };
  // With two reserves called per kill and three waiting, the first kill brings in two and the
  // second finds just one left.
  const Case cases[] = {
      {1, 2, {{1, 0}, {1, 1}}},
      {2, 3, {{1, 1, 0}, {1, 1, 1}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callCount);
    Wave w = MakeWave("Reserve" + std::to_string(n++), 0, {0, 0, 2}, {},
                      [&](ZRWave& wave) { wave.reserveEnemyCallCount = c.callCount; });
    std::vector<TargetDummy*> front, reserve;
    for (int i = 0; i < 2; ++i) front.push_back(Load(*w.wave, ENEMY_AI::GANSTER3, {float(i), 0, 10}));
    for (int i = 0; i < c.reserves; ++i) {
      reserve.push_back(Load(*w.wave, ENEMY_AI::GANSTER3, {float(i), 0, 30}, [](TargetDummy& e) { e.isReserveEnemy = true; }));
    }
    w.wave->AlertEnemy();
    for (TargetDummy* r : reserve) EXPECT_EQ(r->alerts, 0) << "reserve enemies wait to be called in";
    for (size_t kill = 0; kill < c.alertedAfterKill.size(); ++kill) {
      front[kill]->Kill();
      std::vector<int> alerted;
      // Alert counts add up over the kills, so a 1 that stays 1 shows that an enemy already called
      // in is not alerted again.
      for (TargetDummy* r : reserve) alerted.push_back(r->alerts);
      EXPECT_EQ(alerted, c.alertedAfterKill[kill]) << "after kill " << kill + 1;
    }
  }
}

TEST_F(Waves, TheClosestEnemyIsTheNearestNonReserveOneAndTheEarlierOnATie) {
  Wave w = MakeWave("Wave1", 0, {0, 0, 2}, {});
  // At 5 m this one is nearer than the others at 6 m, so it would win if reserve enemies were
  // considered.
  TargetDummy* near = Load(*w.wave, ENEMY_AI::GANSTER1, {0, 0, 5}, [](TargetDummy& e) { e.isReserveEnemy = true; });
  TargetDummy* first = Load(*w.wave, ENEMY_AI::GANSTER1, {6, 0, 0});
  TargetDummy* second = Load(*w.wave, ENEMY_AI::GANSTER2, {-6, 0, 0});  // same distance from the player
  Frames(1);
  EXPECT_EQ(w.wave->GetClosestEnemy().Get(), first->chestBoneTransform.Get());
  first->Kill();
  EXPECT_EQ(crosshair_->enemy.Get(), second->chestBoneTransform.Get()) << "the next target after a kill";
  second->Kill();
  // The last one was a reserve enemy: the kill called it in and the crosshair took it.
  EXPECT_FALSE(near->isReserveEnemy);
  EXPECT_EQ(crosshair_->enemy.Get(), near->chestBoneTransform.Get());

  // A wave with nothing but reserve enemies has no closest target, and the result is empty.
  Wave reserveOnly = MakeWave("Wave2", 0, {0, 0, 2}, {});
  Load(*reserveOnly.wave, ENEMY_AI::GANSTER1, {0, 0, 5}, [](TargetDummy& e) { e.isReserveEnemy = true; });
  EXPECT_FALSE(reserveOnly.wave->GetClosestEnemy());
}

TEST_F(Waves, DummyAndEnvironmentEnemiesStayOutOfTheCount) {
  Wave w = StartedWave("Wave1", {ENEMY_AI::GANSTER1}, {0, 0, 2});
  TargetDummy* dummy = Load(*w.wave, ENEMY_AI::GANSTER4, {0, 0, 9}, [](TargetDummy& e) { e.isDummyAnimal = true; });
  TargetDummy* env = Load(*w.wave, ENEMY_AI::GANSTER5, {0, 0, 9}, [](TargetDummy& e) { e.isEnvAnimal = true; });
  // An enemy with both flags behaves as a dummy when killed: it stays in the side list, while the
  // purely environmental one leaves it.
  TargetDummy* both = Load(*w.wave, ENEMY_AI::GANSTER5, {0, 0, 9}, [](TargetDummy& e) {
    e.isEnvAnimal = true;
    e.isDummyAnimal = true;
  });
  EXPECT_EQ(w.wave->killList().size(), 1u);
  EXPECT_EQ(w.wave->sideList().size(), 3u);
  EXPECT_EQ(hud_->RegisteredEnemyToKill, 1);

  // These kills skip the HUD but still reach the wave. The side list goes from 3 to 2 through env
  // alone, and the counted enemy keeps the level open.
  dummy->Kill();
  both->Kill();
  EXPECT_EQ(w.wave->sideList().size(), 3u) << "dummies never leave";
  env->Kill();
  EXPECT_EQ(w.wave->sideList().size(), 2u);
  EXPECT_EQ(w.wave->killList().size(), 1u);
  EXPECT_EQ(KillCounter("GANSTER4") + KillCounter("GANSTER5"), 0);
  EXPECT_FALSE(MConstants::isGameOver);
}

TEST_F(Waves, KillDummyAnimalKillsThePreyOrElseEveryNonEnvironmentDummy) {
  Wave w = MakeWave("Wave1", 0, {0, 0, 2}, {});
  TargetDummy* dummy = Load(*w.wave, ENEMY_AI::GANSTER4, {0, 0, 9}, [](TargetDummy& e) { e.isDummyAnimal = true; });
  // The environment flag protects this one even though it is also a dummy.
  TargetDummy* env = Load(*w.wave, ENEMY_AI::GANSTER4, {0, 0, 9}, [](TargetDummy& e) {
    e.isDummyAnimal = true;
    e.isEnvAnimal = true;
  });
  w.wave->KillDummyAnimal();
  EXPECT_TRUE(dummy->killed);
  EXPECT_FALSE(env->killed);

  Wave withPrey = MakeWave("Wave2", 0, {0, 0, 2}, {});
  TargetDummy* other = Load(*withPrey.wave, ENEMY_AI::GANSTER4, {0, 0, 9}, [](TargetDummy& e) { e.isDummyAnimal = true; });
  TargetDummy* prey = Load(*withPrey.wave, ENEMY_AI::GANSTER4, {0, 0, 9}, [](TargetDummy& e) {
    e.isDummyAnimal = true;
    e.isPreyAnimal = true;
  });
  // The prey is looked up after the wave has started. Once it is known, it is the one killed and
  // the other dummy is spared.
  withPrey.wave->StartWave(0);
  EXPECT_EQ(withPrey.wave->preAnimal.Get(), prey);
  withPrey.wave->KillDummyAnimal();
  EXPECT_TRUE(prey->killed);
  EXPECT_FALSE(other->killed);
}

TEST_F(Waves, AClearedWaveStartsTheNextAfterOneSecondOrThreeMoreDuringAnAirStrike) {
  // The last wave comes first, because each earlier one needs the node of the wave that follows
  // it.
  Wave third = MakeWave("Wave3", 0, {0, 0, 12}, {{0, 0, 8}}, [](ZRWave& w) { w.isFinalWave = true; });
  Wave second = MakeWave("Wave2", 0, {0, 0, 6}, {{0, 0, 4}}, [&](ZRWave& w) { w.nextWave = &third.wave->node(); });
  Wave first = StartedWave("Wave1", {ENEMY_AI::GANSTER1}, {0, 0, 2}, [&](ZRWave& w) { w.nextWave = &second.wave->node(); });
  TargetDummy* e2 = Load(*second.wave, ENEMY_AI::GANSTER2, {0, 0, 25});
  TargetDummy* e3 = Load(*third.wave, ENEMY_AI::GANSTER3, {0, 0, 30});
  EXPECT_FALSE(e2->node().activeSelf()) << "later waves keep their enemies hidden";
  // The player must have reached the first cover before the kill, so that the measured time holds
  // the delay between waves and no leftover walking.
  ASSERT_TRUE(RunUntil([&] { return walker_->currentWave.Get() == first.wave && !walker_->isWalking(); }, 10));

  enemies_[0]->Kill();
  EXPECT_TRUE(MConstants::isWaveEnd);
  EXPECT_TRUE(e2->node().activeSelf()) << "the next wave shows its enemies as it starts";
  const double killedAt = host().clock().time;
  ASSERT_TRUE(RunUntil([&] { return walker_->currentWave.Get() == second.wave; }, 5));
  // The tolerance is one and a half frames at 60 per second, about 0.025 s.
  EXPECT_NEAR(host().clock().time - killedAt, 1.0, 1.5 / 60);
  ASSERT_TRUE(RunUntil([&] { return !walker_->isWalking(); }, 10));
  EXPECT_FALSE(MConstants::isWaveEnd) << "cleared on reaching cover";
  // The path was given one way point, and starting the wave appended the cover's own point.
  EXPECT_EQ(second.path->waypoints.size(), 2u) << "the cover's point ends the walk";

  // The strike flag is raised before the kill, because the wave's end is what reads it to choose
  // the longer delay.
  MConstants::isAIrStrike = true;
  e2->Kill();
  const double strikeKillAt = host().clock().time;
  ASSERT_TRUE(RunUntil([&] { return walker_->currentWave.Get() == third.wave; }, 8));
  EXPECT_NEAR(host().clock().time - strikeKillAt, 3.0, 2.5 / 60) << "3 s for the strike, then the walk at once";
  EXPECT_FALSE(MConstants::isAIrStrike);
  ASSERT_TRUE(RunUntil([&] { return !walker_->isWalking(); }, 10));

  // Five is far more than the one enemy left, so the kill target cannot reach zero here and the
  // win has to come from the wave.
  hud_->RegisteredEnemyToKill = 5;  // enemies that never count toward the kill target
  e3->Kill();
  EXPECT_TRUE(MConstants::isGameOver) << "the final wave wins even with the kill target above zero";
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_FALSE(crosshair_->enemy);
}

TEST_F(Waves, AReportOfAnEnemyThatIsNotInTheWaveCountsNothingAndClearsNothing) {
  Wave second = MakeWave("Wave2", 0, {0, 0, 6}, {{0, 0, 4}});
  Wave first = StartedWave("Wave1", {ENEMY_AI::GANSTER1, ENEMY_AI::GANSTER1}, {0, 0, 2},
                           [&](ZRWave& w) { w.nextWave = &second.wave->node(); });
  TargetDummy* stranger = Load(*second.wave, ENEMY_AI::GANSTER1, {0, 0, 25});
  ASSERT_TRUE(RunUntil([&] { return walker_->currentWave.Get() == first.wave && !walker_->isWalking(); }, 10));

  enemies_[0]->Kill();
  // The same kill reported again, and an enemy of another wave.
  for (ZREnemyMain* report : {static_cast<ZREnemyMain*>(enemies_[0]), static_cast<ZREnemyMain*>(stranger)}) {
    first.wave->RemoveEnemy(report);
  }
  EXPECT_EQ(first.wave->details().at("GANSTER1").totalEnemiesKilled, 1);
  EXPECT_EQ(KillCounter("GANSTER1"), 1);
  EXPECT_EQ(first.wave->killList().size(), 1u);
  EXPECT_FALSE(second.wave->hasStarted());

  enemies_[1]->Kill();
  ASSERT_TRUE(second.wave->hasStarted());
  first.wave->RemoveEnemy(enemies_[1]);  // a late second report after the wave was cleared
  // The wait outlasts the one-second delay, so a second start would have shown by now. It would
  // have added the cover's point again and left three way points instead of two.
  Seconds(1.5);
  EXPECT_EQ(second.path->waypoints.size(), 2u) << "the next wave was started once";
  EXPECT_EQ(KillCounter("GANSTER1"), 2);
}

TEST_F(Waves, TheFirstEndOfTheLevelStandsWithItsResult) {
  struct Case {
    const char* name;
    bool dieFirst;
    bool won;
  };
  int n = 0;
  for (const Case c : {Case{"win, then a late death", false, true}, Case{"death, then a late kill", true, false}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one scene, so the HUD, the win flag and the player side are brought back to
    // a living, undecided state first.
    hud_->Revive();
    MConstants::isPlayerWin = false;
    side_->OnplayerRevive();
    Wave w = MakeWave("Final" + std::to_string(n++), 0, {0, 0, 2}, {}, [](ZRWave& wave) { wave.isFinalWave = true; });
    TargetDummy* last = Load(*w.wave, ENEMY_AI::GANSTER1, {0, 0, 20});
    // Set after the load, which had raised it by one; a single kill cannot bring 3 down to zero.
    hud_->RegisteredEnemyToKill = 3;  // the wave, not the kill target, ends this level
    if (c.dieFirst) side_->TakeDamage(500);
    last->Kill();
    if (!c.dieFirst) side_->TakeDamage(500);
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_EQ(MConstants::isPlayerWin, c.won);
    // Despite its name, this pending call follows a win as well as a death. The menu it opens
    // about a second later depends on the result that was recorded first.
    EXPECT_EQ(hud_->HasPendingCall("GameFail"), true);
    Seconds(1.1);
    EXPECT_EQ(hud_->rewardMenu->activeSelf(), c.won);
    EXPECT_EQ(hud_->gameOverMenu->activeSelf(), !c.won);
    hud_->rewardMenu->SetActive(false);
    hud_->gameOverMenu->SetActive(false);
  }
}

TEST_F(Waves, AnEnemyLoadedAfterItsWaveBeganJoinsTheFight) {
  Wave w = MakeWave("Wave1", 2, {0, 0, 2}, {}, [](ZRWave& wave) { wave.isFinalWave = true; });
  TargetDummy* early = Load(*w.wave, ENEMY_AI::GANSTER1, {0, 0, 20});
  // The wave has two spawn points and one finished load. It is started by hand, so it does not
  // wait for the second.
  w.wave->StartWave(0);
  ASSERT_TRUE(RunUntil([&] { return !walker_->isWalking() && early->alerts > 0; }, 10));
  // Load leaves the node hidden because this is no start wave, so joining the running fight is
  // what must show the enemy and alert it once.
  TargetDummy* late = Load(*w.wave, ENEMY_AI::GANSTER1, {3, 0, 20});
  EXPECT_TRUE(late->node().activeSelf());
  EXPECT_EQ(late->alerts, 1);
  // One enemy remains, so the final wave must not be won yet; the late one has to count like those
  // loaded in time.
  early->Kill();
  EXPECT_FALSE(MConstants::isGameOver);
  late->Kill();
  EXPECT_TRUE(MConstants::isGameOver) << "the wave can be cleared";
}

TEST_F(Waves, TheArrowStrikePicksARandomEnemyAndPausesIt) {
  Wave w = MakeWave("Wave1", 0, {0, 0, 2}, {});
  // An empty wave must refuse the strike and return no node.
  EXPECT_FALSE(w.wave->CanThrowArrow());
  EXPECT_EQ(w.wave->GetAnimal(), nullptr);
  TargetDummy* a = Load(*w.wave, ENEMY_AI::GANSTER1, {0, 0, 20});
  TargetDummy* b = Load(*w.wave, ENEMY_AI::GANSTER1, {3, 0, 20});
  EXPECT_TRUE(w.wave->CanThrowArrow());
  // The next random integer is fixed at 1, which is the index of b in load order. Picking the
  // first enemy by default would return a and fail.
  engine::Random::PushInts({1});
  EXPECT_EQ(w.wave->GetAnimal(), &b->node());
  EXPECT_EQ(b->arrowPauses, 1);
  EXPECT_EQ(a->arrowPauses, 0);
}
