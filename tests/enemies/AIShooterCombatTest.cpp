// Bursts, taunts, cover search and cover periods, reloads and the shots of the AI shooter.
#include <gtest/gtest.h>

#include <cmath>

#include "AIShooterFixture.h"
#include "core/ObjectPool.h"
#include "engine/audio/Audio.h"
#include "levels/ZRHurdleBreaker.h"
#include "player/AnimationIK.h"

using namespace engine;
using AIState = ::AIState;

namespace {

class AIShooterCombat : public testing_support::AIShooterTest {
 protected:
  // An alerted AI without cover points whose burst ends on its next shooting step.
  AI BurstEndingAI(Node* target) {
    AI a = MakeAI({0, 0, 0}, target, [](AI& a) {
      a.root->AddComponent<AnimationIK>();
      a.ai->tauntSounds = {AudioClip::Make("TauntA", 1), AudioClip::Make("TauntB", 1)};
    });
    Frames(1);
    a.ai->OnAlertEnemy();
    // Far beyond the burst lengths used here, so the next shooting step sees the burst as over.
    a.ai->shootingTimer = 100;
    return a;
  }
  // Counts the plays of a clip over the whole test, so tests that run several cases compare
  // against an earlier count.
  int Plays(const char* clip) { return host().System<AudioSystem>().CountPlays(clip); }
};

}  // namespace

// The first draw picks cover when it is above 700. Otherwise a second draw decides between a plain
// pause, up to 50, and a taunt, from 51. The cases sit on both sides of each limit: 700 and 701,
// 50 and 51.
TEST_F(AIShooterCombat, ABurstEndsInCoverAbove700AndOtherwiseInAPauseOrATauntFrom51) {
  Node* target = Player({0, 1.4f, 15});
  struct Case {
    int first, second;  // the two whole-number draws
    AIState state;
    bool taunt;
  } cases[] = {
      {701, -1, AIState::Cover, false}, {999, -1, AIState::Cover, false}, {700, 50, AIState::Idle, false},
      {0, 0, AIState::Idle, false},     {700, 51, AIState::Idle, true},   {300, 99, AIState::Idle, true},
  };
  for (const auto& c : cases) {
    AI a = BurstEndingAI(target);
    a.ai->minCoverDuration = 1;
    a.ai->maxCoverDuration = 3;
    a.animator->SetInteger("IdleID", 4);
    a.animator->speed = 0.5f;
    // Earlier cases have already played taunts, so both counts are taken before the burst ends.
    const int taunts = Plays("TauntA") + Plays("TauntB");
    const int secondTaunts = Plays("TauntB");
    // A second value of -1 marks a case that goes to cover on the first draw and needs no further
    // whole numbers.
    if (c.second < 0) {
      Random::PushInts({c.first});
    } else {
      Random::PushInts({c.first, c.second, 1});  // the last picks the second taunt clip
    }
    // Which value lands where shows which draws were made. A plain pause takes 2.25 for itself and
    // leaves 4.0 for the next burst. Cover and taunt draw no pause, so 2.25 becomes the burst and
    // 4.0 the cover period.
    Random::PushFloats({2.25f, 4.0f, 1.5f});  // pause (when drawn), next burst, next cover period
    Frames(1);
    SCOPED_TRACE(c.first);
    EXPECT_EQ(a.ai->currentState, c.state);
    EXPECT_EQ(a.ai->shootingTimer, 0.0f);
    EXPECT_EQ(a.animator->speed, 1.0f);
    EXPECT_FALSE(a.root->GetComponent<AnimationIK>()->ikSpineactive);
    EXPECT_EQ(Plays("TauntA") + Plays("TauntB") - taunts, c.taunt ? 1 : 0);
    if (c.state == AIState::Cover) {
      EXPECT_EQ(a.animator->GetInteger("IdleID"), 4);  // only the pause resets the idle pose
      EXPECT_EQ(a.ai->burstLength(), 2.25f);
      EXPECT_EQ(a.ai->coverLength(), 4.0f);
    } else {
      EXPECT_EQ(a.animator->GetInteger("IdleID"), 0);
      if (c.taunt) {
        EXPECT_EQ(Plays("TauntB") - secondTaunts, 1);
        EXPECT_FALSE(a.root->GetComponent<AnimationIK>()->ikActive);
        // A taunt pauses for a fixed 1.8 s rather than a drawn time, and one frame of it has
        // already run: 1.8 - 1/60 is about 1.783.
        EXPECT_NEAR(a.ai->coverCooldownLeft(), 1.8f - 1.0f / 60, 1e-4f);
        EXPECT_EQ(a.ai->burstLength(), 2.25f);
      } else {
        // The drawn pause less the same single frame: 2.25 - 1/60 is about 2.233.
        EXPECT_NEAR(a.ai->coverCooldownLeft(), 2.25f - 1.0f / 60, 1e-4f);
        EXPECT_EQ(a.ai->burstLength(), 4.0f);
      }
    }
    // The AI is switched off so that it cannot act during the next case, and unused draws are
    // dropped so that they cannot shift the next case's values. Cover and taunt, for instance,
    // leave the 1.5 over.
    a.root->SetActive(false);
    Random::ClearInjected();
  }
}

TEST_F(AIShooterCombat, AShotgunBurstLastsThreeDrawsAndItsAmmunitionGoesNegativeWithoutAReload) {
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target, [](AI& a) { a.ai->currentweaponType = WEAPON_TYPES::SHOTGUN; });
  Frames(1);
  a.ai->OnAlertEnemy();
  // A first draw of 0 rules out cover and a second of 0 rules out a taunt, so the floats serve as
  // pause 0.5, burst 2.0 and cover 1.0.
  Random::PushInts({0, 0});
  Random::PushFloats({0.5f, 2.0f, 1.0f});
  a.ai->shootingTimer = 100;
  Frames(1);
  // The burst draw of 2.0 is tripled for the shotgun.
  EXPECT_EQ(a.ai->burstLength(), 6.0f);
  for (int i = 0; i < 9; ++i) a.ai->FireOneShot();
  // The shotgun starts with 6, and an empty magazine does not stop it from firing, so nine shots
  // leave -3.
  EXPECT_EQ(a.ai->ammo(), 6 - 9);
  // The burst above ended in a pause, so the AI is put back to shooting, the state in which the
  // rifle starts its reload. Five frames there must not start one for the shotgun.
  a.ai->currentState = AIState::Shooting;
  Frames(5);
  EXPECT_FALSE(a.ai->reloading());
}

TEST_F(AIShooterCombat, ARifleReloadsWhenEmptyAndShotsDuringTheReloadDoNothing) {
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target, [](AI& a) {
    a.weapons[0]->magazineSize = 3;
    a.weapons[0]->reloadTime = 1.0f;
    // Equal limits leave nothing to chance, and 100 s keeps the burst from ending during the
    // reload.
    a.ai->minShootingDuration = a.ai->maxShootingDuration = 100;
  });
  Frames(1);
  a.ai->OnAlertEnemy();
  Frames(1);
  ASSERT_EQ(a.ai->currentState, AIState::Shooting);
  for (int i = 0; i < 3; ++i) a.ai->FireOneShot();
  EXPECT_EQ(a.ai->ammo(), 0);
  // Emptying the magazine does not start the reload at once; the check comes after the next step
  // of the AI.
  Frames(1);
  EXPECT_TRUE(a.ai->reloading());
  EXPECT_EQ(Plays("ReloadRifle"), 1);
  const int shots = Plays("FireRifle");
  // A shot during the reload must leave both the ammunition and the sound count as they were.
  a.ai->FireOneShot();
  EXPECT_EQ(a.ai->ammo(), 0);
  EXPECT_EQ(Plays("FireRifle"), shots);
  // The checks at 0.9 s and 1.05 s bracket the reload time of 1 s.
  Seconds(0.9);
  EXPECT_TRUE(a.ai->reloading());
  Seconds(0.15);
  EXPECT_FALSE(a.ai->reloading());
  EXPECT_EQ(a.ai->ammo(), 3);
  EXPECT_EQ(a.ai->currentState, AIState::Shooting);
}

TEST_F(AIShooterCombat, TheClosestFreeCoverPointIsMoreThanOneMetreAwayAndUsedPointsComeBackTogether) {
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target, [&](AI& a) {
    // 1 m exactly, 0.5 m, then two at 3 m (the earlier wins), then 5 m.
    a.ai->coverPoints = Points("C", {{1, 0, 0}, {0, 0, 0.5f}, {0, 0, 5}, {3, 0, 0}, {0, 0, -3}});
  });
  Frames(1);
  auto& points = a.ai->coverPoints;
  // Each successful call also marks its point as used, so the same call moves on to the next best
  // one: index 3, then 4, then 2.
  EXPECT_EQ(a.ai->FindClosestCoverPoint(), points[3].Get());
  EXPECT_EQ(a.ai->FindClosestCoverPoint(), points[4].Get());
  EXPECT_EQ(a.ai->FindClosestCoverPoint(), points[2].Get());
  EXPECT_EQ(a.ai->usedCoverPoints().size(), 3u);
  // Two points can never be chosen, so the used list never reaches the number of points.
  EXPECT_EQ(a.ai->FindClosestCoverPoint(), nullptr);
  EXPECT_EQ(a.ai->usedCoverPoints().size(), 3u);

  // Both points are more than 1 m away here, so the used list can reach the number of points. The
  // third call then finds nothing and empties the list, and the fourth starts over with the nearer
  // point at 2 m.
  AI b = MakeAI({0, 0, 0}, target, [&](AI& a) { a.ai->coverPoints = Points("D", {{4, 0, 0}, {0, 0, 2}}); });
  Frames(1);
  EXPECT_EQ(b.ai->FindClosestCoverPoint(), b.ai->coverPoints[1].Get());
  EXPECT_EQ(b.ai->FindClosestCoverPoint(), b.ai->coverPoints[0].Get());
  EXPECT_EQ(b.ai->FindClosestCoverPoint(), nullptr);  // all used: none once, and the list empties
  EXPECT_TRUE(b.ai->usedCoverPoints().empty());
  EXPECT_EQ(b.ai->FindClosestCoverPoint(), b.ai->coverPoints[1].Get());
}

TEST_F(AIShooterCombat, TheFirstCoverArrivalShootsAndLaterCoverPeriodsEndInAShortPause) {
  Floor();
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target, [&](AI& a) {
    // Both points are 5 m away, so the earlier one in the list is taken first and the other is
    // left for the second cover period.
    a.ai->coverPoints = Points("C", {{5, 0, 0}, {-5, 0, 0}});
    a.ai->runSpeed = 6;
    // Equal limits fix the cover period at 1.5 s and the burst at 0.5 s, which the timed checks
    // below rely on.
    a.ai->minCoverDuration = a.ai->maxCoverDuration = 1.5f;
    a.ai->minShootingDuration = a.ai->maxShootingDuration = 0.5f;
  });
  Frames(1);
  a.ai->OnAlertEnemy();
  Frames(2);
  EXPECT_EQ(a.ai->currentState, AIState::Cover);
  EXPECT_TRUE(a.animator->GetBool("isRunning"));
  EXPECT_EQ(a.agent->speed, 6.0f);
  EXPECT_EQ(a.ai->coverPoint(), a.ai->coverPoints[0].Get());
  ASSERT_TRUE(RunUntil([&] { return a.ai->currentState == AIState::Shooting; }, 5));
  EXPECT_LT(Flat(a.root->transform.position(), {5, 0, 0}), 0.5f);
  EXPECT_FALSE(a.ai->firstCoverArrivalPending());
  EXPECT_EQ(a.ai->coverPoint(), nullptr);
  EXPECT_TRUE(a.animator->GetBool("isInCover"));  // the rest of the cover step ran in that frame

  // The burst ends in cover: the AI runs to the other point and stays its cover period there.
  Random::PushInts({900});
  ASSERT_TRUE(RunUntil([&] { return a.ai->currentState == AIState::Cover; }, 2));
  ASSERT_TRUE(RunUntil([&] { return a.animator->GetBool("isInCover"); }, 5));
  EXPECT_LT(Flat(a.root->transform.position(), {-5, 0, 0}), 0.5f);
  // 1.4 s and 1.55 s after arrival bracket the cover period of 1.5 s.
  Seconds(1.4);
  EXPECT_EQ(a.ai->currentState, AIState::Cover);
  Seconds(0.15);
  EXPECT_EQ(a.ai->currentState, AIState::Idle);
  // The pause after cover is at most 0.1 s, so shooting must resume well within the 0.2 s allowed
  // next.
  EXPECT_LE(a.ai->coverCooldownLeft(), 0.1f);
  ASSERT_TRUE(RunUntil([&] { return a.ai->currentState == AIState::Shooting; }, 0.2));
}

TEST_F(AIShooterCombat, WithoutCoverPointsACoverPeriodIsSpentInPlace) {
  Node* target = Player({0, 1.4f, 15});
  AI a = MakeAI({0, 0, 0}, target, [](AI& a) { a.ai->minCoverDuration = a.ai->maxCoverDuration = 1; });
  Frames(1);
  a.ai->OnAlertEnemy();
  a.ai->currentState = AIState::Cover;
  // With nowhere to run, the AI counts as arrived in its first cover step, and that arrival uses
  // up the one that goes straight to shooting. The second time it stays for the full period of 1
  // s, which the checks at 0.9 s and 1.1 s bracket.
  Frames(1);
  EXPECT_TRUE(a.animator->GetBool("isInCover"));
  EXPECT_EQ(a.ai->currentState, AIState::Shooting);  // the first arrival shoots
  a.ai->currentState = AIState::Cover;
  Seconds(0.9);
  EXPECT_EQ(a.ai->currentState, AIState::Cover);
  Seconds(0.2);
  EXPECT_EQ(a.ai->currentState, AIState::Idle);
}

TEST_F(AIShooterCombat, APelletThatMeetsThePlayerHurtsThePlayerSide) {
  ZrPlayerUIController* side = PlayerSide();
  Node* target = Player({0, 1.4f, 12});
  AI a = MakeAI({0, 0, 0}, target, [](AI& a) {
    a.ai->currentweaponType = WEAPON_TYPES::SHOTGUN;
    // The spread is small enough for all five pellets to meet the player, so the damage is exact:
    // 100 - 5 * 3 = 85.
    a.weapons[1]->InAccuracy = 0.5f;
    a.weapons[1]->DamageToPlayer = 3;
  });
  Frames(1);
  side->currentHealth = 100;
  a.ai->FireOneShot();
  EXPECT_FLOAT_EQ(side->currentHealth, 100 - 5 * 3);  // five pellets
  EXPECT_EQ(Plays("FireShotgun"), 5);
  EXPECT_TRUE(a.weapons[1]->bulletParticle->isPlaying());
  EXPECT_TRUE(a.weapons[1]->muzzleParticle->isPlaying());
  // The magazine loses one for the whole shot, from 6 to 5, although five pellets fly and the fire
  // sound plays five times.
  EXPECT_EQ(a.ai->ammo(), 5);
  // The player's aim point is what the muzzle turned to.
  Vec3 toTarget = target->transform.position() - a.weapons[1]->firePoint->transform.position();
  EXPECT_LT(Vec3::Angle(a.weapons[1]->firePoint->transform.forward(), toTarget), 0.01f);
}

TEST_F(AIShooterCombat, APelletOnAHurdleDamagesItByTenAndStillReportsTheHit) {
  ZrPlayerUIController* side = PlayerSide();
  Node* target = Player({0, 1.4f, 12});
  Node* hurdle = Make("Hurdle");
  hurdle->transform.SetPosition({0, 1.4f, 6});
  auto* breaker = hurdle->AddComponent<ZRHurdleBreaker>();
  // The collider sits on a child while the breaker is on the parent, so the hit has to be passed
  // from the struck plank up to the hurdle. The plank stands at 6 m, halfway to the player.
  Node* plank = Make("Plank", hurdle);
  plank->layer = 9;
  plank->tag = "Metal";
  plank->AddComponent<BoxCollider>()->SetSize({3, 3, 0.2f});
  AI a = MakeAI({0, 0, 0}, target, [](AI& a) { a.weapons[0]->InAccuracy = 0; });
  Frames(1);
  side->currentHealth = 100;
  a.ai->FireOneShot();
  EXPECT_EQ(breaker->currentHealth, 90.0f);
  EXPECT_EQ(side->currentHealth, 100.0f);  // the hurdle took the pellet
}

TEST_F(AIShooterCombat, PelletsFollowTheTargetWithinTheFiringAngleAndTheMuzzleBeyondIt) {
  Node* target = Player({0, 1.4f, 10});
  struct Case {
    Vec3 offset;
    // The offset is subtracted from the target's position to give the aim point. At 10 m, an
    // offset of 0.5 m lowers the aim by about 3 degrees and one of 6 m by about 31, seen from the
    // target's height. Only the last is beyond the firing angle, so the pellet keeps to the
    // muzzle's direction.
    bool alongMuzzle;
  } cases[] = {{{0, 0, 0}, false}, {{0, 0.5f, 0}, false}, {{0, 6, 0}, true}};
  for (const auto& c : cases) {
    AI a = MakeAI({0, 0, 0}, target, [&](AI& a) {
      a.ai->offsetVector = c.offset;
      a.weapons[0]->InAccuracy = 0;
    });
    Frames(1);
    a.ai->FireOneShot();
    Node& muzzle = *a.weapons[0]->firePoint;
    // Turning the forward axis by the fire rotation gives the direction in which the pellet left.
    Vec3 flight = a.ai->lastFireRotation() * Vec3::Forward();
    Vec3 toAim = target->transform.position() - c.offset - muzzle.transform.position();
    if (c.alongMuzzle) {
      EXPECT_LT(Vec3::Angle(flight, muzzle.transform.forward()), 0.05f);
      EXPECT_GT(Vec3::Angle(flight, toAim), 20.0f);
    } else {
      EXPECT_LT(Vec3::Angle(flight, toAim), 0.05f);
    }
    a.root->SetActive(false);
  }
}

TEST_F(AIShooterCombat, SpreadTurnsEachPelletByTwoDrawsWithinTheInaccuracy) {
  Node* target = Player({0, 1.4f, 10});
  AI a = MakeAI({0, 0, 0}, target, [](AI& a) { a.weapons[0]->InAccuracy = 2; });
  Frames(1);
  // The first draw turns the pellet about x and the second about y; -2.0 lies right on the limit
  // of the inaccuracy.
  Random::PushFloats({1.5f, -2.0f});
  a.ai->FireOneShot();
  Node& muzzle = *a.weapons[0]->firePoint;
  Quat base = Quat::LookRotation(target->transform.position() - muzzle.transform.position());
  // The spread is multiplied on the right, so it turns the pellet about the axes of the aim and
  // not those of the world.
  EXPECT_TRUE(a.ai->lastFireRotation() == base * Quat::Euler(1.5f, -2.0f, 0));
  EXPECT_TRUE(a.weapons[0]->bulletParticle->transform().rotation() == a.ai->lastFireRotation());
}

TEST_F(AIShooterCombat, AProjectileWeaponFiresAPooledCopyFromTheMuzzle) {
  // The template lives in the asset scene, so the search through the scene's roots below cannot
  // mistake it for a fired copy.
  Node* rocketTemplate = host().AssetScene().CreateNode("AIRocket");
  Node* poolNode = Make("Pool");
  // The pool stays off until its templates and amounts are set, so that it fills itself from
  // complete lists.
  poolNode->SetActive(false);
  auto* pool = poolNode->AddComponent<ObjectPool>();
  pool->objectTemplates = {rocketTemplate};
  pool->amountToBuffer = {2};
  poolNode->SetActive(true);
  Node* target = Player({0, 1.4f, 10});
  AI a = MakeAI({0, 0, 0}, target, [&](AI& a) {
    a.weapons[0]->projectTileTemplate = rocketTemplate;
    a.weapons[0]->InAccuracy = 0;
  });
  Frames(1);
  a.ai->FireOneShot();
  Node* fired = nullptr;
  for (size_t i = 0; i < scene().rootCount(); ++i) {
    Node* root = scene().root(i);
    // The pool's waiting copies are inactive, so an active root whose name begins with the
    // template's name is the one that was fired.
    if (root->name.rfind("AIRocket", 0) == 0 && root->activeSelf()) fired = root;
  }
  ASSERT_NE(fired, nullptr);
  EXPECT_LT(Vec3::Distance(fired->transform.position(), a.weapons[0]->firePoint->transform.position()), 1e-4f);
  EXPECT_TRUE(fired->transform.rotation() == a.ai->lastFireRotation());
  // The projectile takes the place of the bullet particle, which must stay still.
  EXPECT_FALSE(a.weapons[0]->bulletParticle->isPlaying());
}
