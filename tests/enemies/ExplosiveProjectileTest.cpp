/*
 * Exercises a pooled projectile from launch to its return, and a plane that launches a series of
 * them. The first fixture builds a floor, a wall, switched-off templates and the pool; tests draw
 * a copy, run frames until it switches itself off, then read what the recording enemies were
 * handed and how many blasts are still free. The air strike fixture adds a plane on a track to
 * that same pool, under a rig that stays off until a test starts the strike. The order of the
 * pool's templates is shared knowledge, because the free blasts are counted by index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ObjectPool.h"
#include "enemies/ZRAirStrikeController.h"
#include "enemies/ZRBullet.h"
#include "enemies/ZRDamage.h"
#include "enemies/ZRJeepController.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/kits/TrackCart.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// An enemy that keeps every hit it takes.
class Target : public ZREnemyMain {
  ENGINE_COMPONENT(Target)
 public:
  // As with the barrel, point receives a unit direction from the blast and not a position.
  struct Hit {
    float damage;
    Vec3 point;
    bool explosive;
  };
  std::vector<Hit> hits;
  void TakeDamage(float damage, Vec3 point, bool explosive) override { hits.push_back({damage, point, explosive}); }
};

// A pool with a projectile and its blast, a floor and a wall of ground 10 m ahead of the origin.
class ExplosiveProjectile : public testing_support::EngineTest {
 protected:
  // The number of buffered missiles is a parameter because the air strike has several in the air
  // during one run.
  explicit ExplosiveProjectile(int missiles = 2) {
    Node* floor = Make("Floor");
    // A box 1 m high centred at -0.5 puts the top of the floor at y = 0.
    floor->transform.SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    Node* wall = Make("Wall");
    // The wall is 1 m thick, so its near face is at 10.5 - 0.5 = 10, and it reaches from y = -1 to
    // y = 3.
    wall->transform.SetPosition({0, 1, 10.5f});
    wall->AddComponent<BoxCollider>()->SetSize({20, 4, 1});

    blast_ = Make("Blast");
    blast_->SetActive(false);
    missile_ = Make("Missile");
    // The template stays off so that only copies drawn from the pool fly.
    missile_->SetActive(false);
    auto* bullet = missile_->AddComponent<ZRBullet>();
    bullet->speed = 20;
    bullet->isShouldDamage = true;
    bullet->explosionObject = blast_;
    // A kinematic body is not moved by gravity or contacts, so the missile keeps its height and
    // its flight is left to the bullet.
    missile_->AddComponent<RigidBody>()->SetKinematic(true);
    auto* sphere = missile_->AddComponent<SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetTrigger(true);

    pool_ = Make("ObjectPool")->AddComponent<ObjectPool>();
    pool_->objectTemplates = {missile_, blast_};
    // The counts match the templates by index: slot 0 holds the missiles and slot 1 the two
    // blasts.
    pool_->amountToBuffer = {missiles, 2};
    Frames(1);
  }

  // An enemy standing at `at` with a zone at each of `zones` (offsets from it, metres).
  Target* Enemy(Vec3 at, const std::vector<Vec3>& zones) {
    Node* root = Make("Enemy");
    root->transform.SetPosition(at);
    auto* target = root->AddComponent<Target>();
    for (Vec3 offset : zones) {
      Node* zone = Make("Zone", root);
      zone->transform.SetLocalPosition(offset);
      zone->AddComponent<RigidBody>()->SetKinematic(true);
      zone->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
      // The owner is not set here, unlike in the barrel tests, so the zone has to find the Target
      // above it by itself. The Target is already on the root when the zone is added.
      zone->AddComponent<ZRDamage>();
    }
    return target;
  }
  // A projectile from the pool, flying from `from` along +z (as the launcher hands it out).
  ZRBullet* Fire(Vec3 from) {
    // The copy goes back to the pool instead of being destroyed, so the returned pointer can still
    // be read after the flight.
    Node* copy = pool_->GetObjectForType("Missile", false);
    copy->transform.SetPositionAndRotation(from, Quat::Identity());
    return copy->GetComponent<ZRBullet>();
  }
  // Slot 1 is the blast only as long as it stays second in objectTemplates.
  size_t FreeBlasts() const { return pool_->pooledObjects[1].size(); }

  Node* missile_ = nullptr;
  Node* blast_ = nullptr;
  ObjectPool* pool_ = nullptr;
};

}  // namespace

TEST_F(ExplosiveProjectile, ItExplodesOnTheWallHurtingEveryZoneInReachOnceAndGoesBackToThePool) {
  // The nearer zones begin at x = 0.85 and the missile is 0.2 m in radius at x = 0, so it passes
  // them without contact and only the blast can hurt them.
  Target* twoZones = Enemy({1, 0, 8}, {{0, 1, 0}, {0, 1.5f, 0}});
  Target* farOff = Enemy({0, 0, 20}, {{0, 1, 0}});
  Node* ownerless = Make("LooseZone");  // a zone with no enemy above it
  ownerless->transform.SetPosition({-1, 1, 9});
  ownerless->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
  ownerless->AddComponent<ZRDamage>();
  Node* volume = Make("CheckPoint");  // a trigger volume on the way does not set it off
  // The volume covers z from 4.5 to 5.5. A missile set off by it would end before z = 5, which the
  // check for more than 9 rules out.
  volume->transform.SetPosition({0, 1, 5});
  auto* box = volume->AddComponent<BoxCollider>();
  box->SetSize({4, 4, 1});
  box->SetTrigger(true);
  Frames(1);

  ZRBullet* bullet = Fire({0, 1, 0});
  // At 20 m/s the wall is about half a second away, so 2 s is a generous limit.
  ASSERT_TRUE(RunUntil([&] { return !bullet->node().activeSelf(); }, 2));
  EXPECT_TRUE(pool_->IsPooled(&bullet->node()));
  EXPECT_GT(bullet->transform().position().z, 9.0f) << "it flew through the trigger volume to the wall";
  ASSERT_EQ(twoZones->hits.size(), 2u) << "once per zone in reach";
  for (const Target::Hit& hit : twoZones->hits) {
    EXPECT_FLOAT_EQ(hit.damage, 150);
    EXPECT_TRUE(hit.explosive);
    EXPECT_NEAR(hit.point.Magnitude(), 1.0f, 1e-4f) << "the direction from the blast toward the zone";
    // The enemy stands at x = 1 and the blast near x = 0, so the sign shows that the direction
    // runs outward and is not reversed.
    EXPECT_GT(hit.point.x, 0);
  }
  EXPECT_TRUE(farOff->hits.empty());
  // Two blasts were buffered and one is now showing.
  EXPECT_EQ(FreeBlasts(), 1u);
  Node* shown = engine::FindNode("Blast");
  ASSERT_NE(shown, nullptr);
  EXPECT_LT(Vec3::Distance(shown->transform.position(), bullet->transform().position()), 1e-4f);
  // The pool hands the same copy out again, so a delayed call left pending could cut its next
  // flight short.
  EXPECT_FALSE(bullet->HasPendingCall("Deactivate"));
}

TEST_F(ExplosiveProjectile, AHarmlessOneVanishesOnContactAndOneThatMeetsNothingComesBackAfterItsLifetime) {
  // The zone is right on the line of flight, at (0, 1, 8), so damage done in spite of the cleared
  // flag would be recorded.
  Target* enemy = Enemy({0, 0, 8}, {{0, 1, 0}});
  Frames(1);
  ZRBullet* harmless = Fire({0, 1, 0});
  // Only this copy is changed; the template keeps its damage on.
  harmless->isShouldDamage = false;
  ASSERT_TRUE(RunUntil([&] { return !harmless->node().activeSelf(); }, 2));
  EXPECT_LT(host().clock().time, 1.0) << "gone at the wall, well within its lifetime";
  EXPECT_TRUE(enemy->hits.empty());
  EXPECT_EQ(FreeBlasts(), 2u) << "no blast";

  ZRBullet* astray = Fire({0, 1, 0});
  // Turned round, it flies along -z, away from the wall, with its underside 0.8 m above the floor.
  astray->transform().SetRotation(Quat::Euler(0, 180, 0));  // away from everything
  const double start = host().clock().time;
  ASSERT_TRUE(RunUntil([&] { return !astray->node().activeSelf(); }, 5));
  EXPECT_NEAR(host().clock().time - start, astray->lifetime, 0.05);
  EXPECT_TRUE(pool_->IsPooled(&astray->node()));
  EXPECT_TRUE(enemy->hits.empty());
}

namespace {

// The plane on a straight 100 m track at 10 m/s, firing from 10 m along it.
class AirStrike : public ExplosiveProjectile {
 protected:
  // Eight missiles cover the five of one strike even if none has come back yet.
  AirStrike() : ExplosiveProjectile(8) {
    rig_ = Make("AirStrikeRig");
    // With the rig off the plane stays put until a test switches it on, and that switch is what
    // starts a strike.
    rig_->SetActive(false);
    Node* plane = Make("Plane", rig_);
    cart_ = plane->AddComponent<TrackCart>();
    cart_->track.points = {{0, 50, 0}, {0, 50, 100}};
    cart_->track.type = PathType::Linear;
    cart_->speed = 10;
    strike_ = plane->AddComponent<ZRAirStrikeController>();
    strike_->dollyCart = cart_;
    strike_->projectileTemplate = missile_;
    strike_->firingPoint = Make("FiringPoint", plane);
    strike_->firingPoint->transform.SetLocalPosition({0, -1, 2});
    // At 10 m/s the plane gets here 1 s after the rig goes on.
    strike_->FiringPosition = 10;
  }
  Node* rig_ = nullptr;
  TrackCart* cart_ = nullptr;
  ZRAirStrikeController* strike_ = nullptr;
};

}  // namespace

TEST_F(AirStrike, FiresExactlyItsMissilesOnePerIntervalOnceThePlaneIsPastItsFiringPosition) {
  // More than one firing interval passes beforehand, so the gap kept between missiles cannot delay
  // the first one.
  Seconds(2);
  rig_->SetActive(true);
  std::vector<float> firedAt;  // track positions
  int fired = 0;
  // Nine seconds take the plane to 90 m of its 100 m track. The fifth missile leaves after about 5
  // s, which leaves ample time for a wrong sixth to show up.
  for (int frame = 0; frame < 60 * 9; ++frame) {
    Frames(1);
    if (strike_->fired() == fired) continue;
    fired = strike_->fired();
    firedAt.push_back(cart_->position);
    // The newest missile leaves from the firing point with its rotation.
    bool found = false;
    for (ZRBullet* m : engine::FindAllOfType<ZRBullet>()) {
      // A new missile covers about 0.33 m in a frame and is still within 1 m. The one before it
      // has flown 20 m while the plane made 10, so it is skipped.
      if (Vec3::Distance(m->transform().position(), strike_->firingPoint->transform.position()) > 1) continue;
      found = true;
      EXPECT_LT(Vec3::Distance(m->transform().forward(), strike_->firingPoint->transform.forward()), 1e-4f);
    }
    EXPECT_TRUE(found);
  }
  // This has to stop the test on a wrong count, because firedAt[0] is read next.
  ASSERT_EQ(static_cast<int>(firedAt.size()), strike_->missileCount) << "five missiles, not six";
  EXPECT_GT(firedAt[0], strike_->FiringPosition);
  EXPECT_LT(firedAt[0], strike_->FiringPosition + 1);
  for (size_t i = 1; i < firedAt.size(); ++i) {
    // One second at 10 m/s is 10 m of track; the 0.5 m allowed equals 0.05 s.
    EXPECT_NEAR(firedAt[i] - firedAt[i - 1], strike_->firingInterval * cart_->speed, 0.5f) << "one a second";
  }
}

TEST_F(AirStrike, ASecondStrikeRestartsTheTrackButWaitsOutTheIntervalSinceTheLastMissile) {
  // Position 0 and a single missile leave the interval as the only thing that can hold the second
  // strike back.
  strike_->FiringPosition = 0;
  strike_->missileCount = 1;
  Seconds(2);
  rig_->SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return strike_->fired() == 1; }, 1));
  const double last = host().clock().time;
  Seconds(0.3);
  // Switching off and on resets the track position and the count but must keep the time of the
  // last missile. With 0.3 s gone, the next is due about 0.7 s from here.
  rig_->SetActive(false);
  rig_->SetActive(true);
  EXPECT_FLOAT_EQ(cart_->position, 0);
  EXPECT_EQ(strike_->fired(), 0);
  ASSERT_TRUE(RunUntil([&] { return strike_->fired() == 1; }, 2));
  EXPECT_NEAR(host().clock().time - last, strike_->firingInterval, 0.03) << "not at once";
}

TEST_F(ExplosiveProjectile, ItThrowsOffAJeepGunnerInReachOnceAndLeavesOneOutOfReachFiring) {
  // A gunner with two colliders of his own in reach, and another beyond the blast.
  auto gunner = [&](Vec3 at, int colliders) {
    Node* root = Make("Gunner");
    root->transform.SetPosition(at);
    auto* controller = root->AddComponent<ZRJeepController>();
    root->AddComponent<RigidBody>()->SetKinematic(true);
    // The boxes differ in height, 0.4 m and 0.6 m, and both belong to one gunner, so a blast can
    // come across him twice.
    for (int i = 0; i < colliders; ++i) root->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f + 0.2f * i, 0.4f});
    return controller;
  };
  // His boxes begin at x = 0.3 and the missile reaches x = 0.2, so it flies past him and he is
  // caught by the blast at the wall, not by contact.
  ZRJeepController* near = gunner({0.5f, 1, 9.5f}, 2);
  ZRJeepController* far = gunner({0, 1, 30}, 1);
  Node* jeep = Make("Jeep");
  // He needs a parent before the blast, or the check for none afterwards would prove nothing.
  near->node().SetParent(jeep);
  Frames(1);

  ZRBullet* bullet = Fire({0, 1, 0});
  ASSERT_TRUE(RunUntil([&] { return !bullet->node().activeSelf(); }, 2));
  EXPECT_FALSE(near->isShootingEnabled) << "the blast reached him";
  EXPECT_EQ(near->node().parent(), nullptr) << "thrown off his jeep";
  EXPECT_TRUE(far->isShootingEnabled);
}
