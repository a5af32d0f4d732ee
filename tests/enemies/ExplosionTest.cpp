// Explosive barrels and breakable props: the first hit lights the fire and starts the wait (a later
// one changes nothing), the blast hurts every owned hit zone inside the radius once per zone and
// nothing else, leaves its effect behind, pushes loose bodies, sets neighbouring barrels alight and
// switches the barrel off; a breakable prop cuts its loose parts free and throws them.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/ExplosionBarrel.h"
#include "enemies/ExplosionController.h"
#include "enemies/ZRDamage.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// An enemy that notes every damage it is handed.
class Hurt : public ZREnemyMain {
  ENGINE_COMPONENT(Hurt)
 public:
  // Blows are kept in the order they arrive, so a test can check both their number and what each
  // one carried. The blast fills hitPoint with a unit direction rather than a place, which is why
  // its length is tested below.
  struct Blow {
    float damage;
    Vec3 hitPoint;
    bool explosive;
  };
  std::vector<Blow> blows;
  // The base version is not called, so this enemy only keeps a record and can take several blows
  // in one blast.
  void TakeDamage(float damage, Vec3 hitPoint, bool explosive) override { blows.push_back({damage, hitPoint, explosive}); }
};

class Explosions : public testing_support::EngineTest {
 protected:
  // The root is off while the barrel is put together and goes on last, so that the component wakes
  // with its collider and both effects in place. Keep that order when adding parts.
  ExplosionBarrel* Barrel(Vec3 at) {
    Node* root = Make("Barrel");
    root->transform.SetPosition(at);
    root->SetActive(false);
    auto* barrel = root->AddComponent<ExplosionBarrel>();
    // The collider sits on a child and the barrel component on the root, so a blast that touches a
    // neighbour's drum is not touching the node that holds its ExplosionBarrel.
    Node* drum = Make("Drum", root);
    drum->layer = 9;
    drum->AddComponent<BoxCollider>()->SetSize({0.6f, 0.9f, 0.6f});
    // The fire is left switched on, unlike the explosion effect two lines down. The first test
    // expects it to be out before any hit, so the barrel itself must put it out.
    barrel->fireEffect = Make("Fire", root);
    barrel->explosionEffect = Make("Explosion", root);
    barrel->explosionEffect->SetActive(false);
    root->SetActive(true);
    return barrel;
  }
  // An enemy whose zones stand at `zones` (world), each a small sphere with a zone component.
  Hurt* Enemy(std::vector<Vec3> zones) {
    Node* root = Make("Enemy");
    auto* enemy = root->AddComponent<Hurt>();
    for (Vec3 at : zones) {
      Node* z = Make("Zone", root);
      // Only the zones are moved; the enemy's own node stays at the origin. In the blast test that
      // is where the barrel stands, so the far enemy goes unhurt only if distance is judged by
      // zone.
      z->transform.SetPosition(at);
      z->AddComponent<SphereCollider>()->SetRadius(0.2f);
      // The owner is set by hand here. A zone made without this line and without an enemy above it
      // is the ownerless case of the blast test.
      z->AddComponent<ZRDamage>()->aIController = enemy;
    }
    return enemy;
  }
  static RayHit HitAt(Vec3 point, Vec3 normal) {
    RayHit hit;
    hit.point = point;
    hit.normal = normal;
    return hit;
  }
};

}  // namespace

TEST_F(Explosions, TheFirstHitLightsTheFireAndALaterOneNeitherMovesItNorRestartsTheWait) {
  ExplosionBarrel* barrel = Barrel({0, 0, 10});
  EXPECT_FALSE(barrel->fireEffect->activeSelf()) << "out until the first hit";
  // The drum is 0.6 m deep and centred on z = 10, so its front face is at 10 - 0.3 = 9.7.
  barrel->OnHit(HitAt({0, 0.5f, 9.7f}, {0, 0, -1}));
  Node& fire = *barrel->fireEffect;
  EXPECT_TRUE(fire.activeSelf());
  EXPECT_LT(Vec3::Distance(fire.transform.position(), {0, 0.5f, 9.7f}), 1e-4f);
  EXPECT_LT(Vec3::Distance(fire.transform.forward(), {0, 0, -1}), 1e-4f) << "facing along the hit normal";
  Seconds(2);
  // This hit comes 2 s into the wait. A restarted wait would run to 5 s, but the checks below find
  // the barrel still there at 2.9 s and gone at 3.1 s.
  barrel->OnHit(HitAt({0.3f, 0.2f, 10}, {1, 0, 0}));
  EXPECT_LT(Vec3::Distance(fire.transform.position(), {0, 0.5f, 9.7f}), 1e-4f);
  Seconds(0.9);
  EXPECT_TRUE(barrel->node().activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(barrel->node().activeSelf()) << "3 s after the first hit, not after the second";
}

TEST_F(Explosions, TheBlastHurtsOwnedZonesInsideTheRadiusOncePerZoneAndLeavesItsEffect) {
  ExplosionBarrel* barrel = Barrel({0, 0, 0});
  Hurt* near = Enemy({{2, 0, 0}, {2, 1, 0}});    // two zones inside
  // With spheres of 0.2 m the nearest points of these zones are 4.3 m and 6.8 m away, so the two
  // together bracket the blast radius.
  Hurt* edge = Enemy({{4.5f, 0, 0}, {7, 0, 0}});  // one inside, one beyond
  Hurt* far = Enemy({{0, 0, 8}});
  Node* ownerless = Make("LooseZone");  // a zone with no enemy above it
  ownerless->transform.SetPosition({1, 0, 0});
  ownerless->AddComponent<SphereCollider>()->SetRadius(0.2f);
  ownerless->AddComponent<ZRDamage>();
  Node* bystander = Make("Player");  // a body without zones
  bystander->transform.SetPosition({0, 0, 2});
  bystander->AddComponent<BoxCollider>();
  Frames(1);
  // Called directly, so neither the fire nor the wait plays a part in this test.
  barrel->Explode();
  ASSERT_EQ(near->blows.size(), 2u);
  for (const auto& blow : near->blows) {
    EXPECT_FLOAT_EQ(blow.damage, 150);
    EXPECT_TRUE(blow.explosive);
    EXPECT_NEAR(blow.hitPoint.Magnitude(), 1, 1e-4f) << "the unit direction from the barrel";
  }
  // This relies on the zones being hurt in the order they were made: the first is at (2, 0, 0),
  // which gives (1, 0, 0), while the second would give about (0.89, 0.45, 0).
  EXPECT_LT(Vec3::Distance(near->blows[0].hitPoint, {1, 0, 0}), 1e-4f);
  EXPECT_EQ(edge->blows.size(), 1u);
  EXPECT_TRUE(far->blows.empty());
  EXPECT_FALSE(ownerless->GetComponent<ZRDamage>()->aIController) << "skipped, without harm";
  EXPECT_FALSE(barrel->node().activeSelf());
  Node& effect = *barrel->explosionEffect;
  EXPECT_TRUE(effect.activeSelf());
  EXPECT_EQ(effect.parent(), nullptr) << "it stays when the barrel goes";
}

TEST_F(Explosions, TheBlastSetsNeighboursAlightAndPushesLooseBodiesOnly) {
  ExplosionBarrel* first = Barrel({0, 0, 0});
  ExplosionBarrel* near = Barrel({3, 0, 0});
  ExplosionBarrel* far = Barrel({9, 0, 0});
  Node* loose = Make("Crate");
  loose->transform.SetPosition({0, 0, 2});
  loose->AddComponent<BoxCollider>();
  auto* looseBody = loose->AddComponent<RigidBody>();
  // There is no floor here. Under normal gravity the crate would fall some 44 m in the 3 s before
  // the blast and be out of its reach.
  looseBody->SetUseGravity(false);
  Node* fixed = Make("Post");
  fixed->transform.SetPosition({0, 0, -2});
  fixed->AddComponent<BoxCollider>();
  auto* fixedBody = fixed->AddComponent<RigidBody>();
  fixedBody->SetKinematic(true);
  Frames(1);
  first->OnHit(HitAt({0, 0.5f, -0.3f}, {0, 0, -1}));
  // The extra 0.1 s carries over to the second wait below, so that check also falls just after the
  // neighbour's blast and not on the very frame of it.
  Seconds(first->explosionWaitTime + 0.1);
  EXPECT_FALSE(first->node().activeSelf());
  EXPECT_TRUE(near->isBurning()) << "caught in the blast";
  EXPECT_FALSE(far->isBurning());
  EXPECT_GT(looseBody->velocity().z, 0.5f) << "thrown away from the barrel";
  EXPECT_EQ(fixedBody->velocity().Magnitude(), 0.0f);
  Seconds(near->explosionWaitTime);
  EXPECT_FALSE(near->node().activeSelf()) << "its own wait, then its own blast";
  // The far drum's near side is at x = 8.7, which is 5.7 m from the second barrel at x = 3.
  EXPECT_FALSE(far->isBurning()) << "beyond the second blast's reach too";
}

TEST_F(Explosions, ABreakablePropThrowsItsLoosePartsAndHidesItsIntactOnes) {
  Node* prop = Make("Prop");
  prop->transform.SetPosition({0, 0, 0});
  auto* breaker = prop->AddComponent<ExplosionController>();
  Node* particle = Make("Dust", prop);
  particle->SetActive(false);
  breaker->particle = particle;
  Node* intact = Make("Intact", prop);
  breaker->partsToDeactive.emplace_back(intact);
  std::vector<RigidBody*> bodies;
  for (Vec3 at : {Vec3(1, 0, 0), Vec3(-1, 0, 0)}) {
    Node* part = Make("Part", prop);
    part->transform.SetPosition(at);
    part->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    auto* body = part->AddComponent<RigidBody>();
    // Without gravity the upward speed checked at the end can come only from the push.
    body->SetUseGravity(false);
    body->SetMass(100);
    bodies.push_back(body);
    breaker->partsToExplode.emplace_back(part);
  }
  Frames(1);
  breaker->Explode();
  EXPECT_TRUE(particle->activeSelf());
  EXPECT_EQ(particle->parent(), nullptr);
  EXPECT_FALSE(intact->activeSelf());
  // The push shows up as velocity only once physics has stepped, so a frame has to pass before it
  // is read.
  Frames(1);
  for (RigidBody* body : bodies) {
    SCOPED_TRACE(body->position().x);
    EXPECT_EQ(body->node().parent(), nullptr);
    const Vec3 v = body->velocity();
    // The product is positive when speed and position have the same sign, so one check serves both
    // parts: the one at x = -1 must move toward negative x.
    EXPECT_GT(v.x * body->position().x, 0.0f) << "away from the centre";
    // From 20 m below, a part 1 m to the side is pushed along (±1, 20, 0), so it rises far faster
    // than it spreads.
    EXPECT_GT(v.y, std::abs(v.x)) << "the push comes from 20 m below the centre";
  }
}
