#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// A still world: two static boxes, a kinematic body with a zone on its node and one on a child node,
// a trigger that follows the body, and a capsule mover standing apart.
class PhysicsSync : public PhysicsTest {
 protected:
  void BuildWorld() {
    wall_ = Box("wall", {0, 0, 10}, {1, 1, 1});
    Box("floor", {0, -5, 0}, {20, 1, 20});
    body_ = Place("body", {5, 0, 0});
    rb_ = body_->AddComponent<RigidBody>();
    rb_->SetKinematic(true);
    body_->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    arm_ = Make("arm", body_);
    arm_->transform.SetLocalPosition({0, 0, 1});
    armBox_ = arm_->AddComponent<BoxCollider>();
    armBox_->SetSize({0.2f, 0.2f, 0.2f});
    Node* sensor = Make("sensor", body_);
    auto* trigger = sensor->AddComponent<SphereCollider>();
    trigger->SetTrigger(true);
    trigger->SetRadius(0.3f);
    Node* walker = Place("walker", {-5, -3.5f, 0});
    walker->AddComponent<CapsuleMover>();
    Frames(2);
  }
  // Distance along +x from x = 0 to the nearest solid at the height and depth given, or -1.
  float RayX(float y, float z) {
    RayHit hit;
    return Physics::Ray({0, y, z}, {1, 0, 0}, hit, Physics::MaxDistance, LayerMask::All, false) ? hit.distance : -1.0f;
  }
  uint64_t synced() { return world().syncedCount(); }

  BoxCollider* wall_ = nullptr;
  Node* body_ = nullptr;
  RigidBody* rb_ = nullptr;
  Node* arm_ = nullptr;
  BoxCollider* armBox_ = nullptr;
};

}  // namespace

TEST_F(PhysicsSync, AStillWorldIsNotBroughtInAgain) {
  BuildWorld();
  const uint64_t before = synced();
  Frames(10);
  Physics::SyncTransforms();
  EXPECT_EQ(synced(), before);

  // A value written back unchanged is no change either.
  wall_->node().transform.SetLocalPosition(wall_->node().transform.localPosition());
  wall_->SetSize({1, 1, 1});
  Frames(1);
  EXPECT_EQ(synced(), before);

  // One moved node costs one sync, and only once.
  wall_->node().transform.SetLocalPosition({0, 0, 12});
  Frames(3);
  EXPECT_EQ(synced(), before + 1);
}

TEST_F(PhysicsSync, NodesMovedByHandAreSeenAfterSyncTransformsAndByTheNextStep) {
  BuildWorld();
  RayHit hit;
  // A static box: on SyncTransforms, and by the next step without it.
  wall_->node().transform.SetLocalPosition({0, 0, 20});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Ray({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
  wall_->node().transform.SetLocalPosition({0, 0, 15});
  Frames(1);
  ASSERT_TRUE(Physics::Ray({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 14.5f, 1e-4f);
  EXPECT_EQ(hit.collider, wall_);

  // A kinematic body takes both zones along, the one on a child node included.
  // (Rays against a body's shapes are exact to a few millimetres.)
  EXPECT_NEAR(RayX(0, 1), 4.9f, 1e-2f);
  body_->transform.SetLocalPosition({7, 0, 0});
  Frames(1);
  EXPECT_NEAR(RayX(0, 0), 6.75f, 1e-2f);
  EXPECT_NEAR(RayX(0, 1), 6.9f, 1e-2f);

  // A zone moved on its still body: its place in the body's compound and the body's box follow.
  arm_->transform.SetLocalPosition({0, 2, 0});
  Physics::SyncTransforms();
  EXPECT_EQ(RayX(0, 1), -1.0f);
  EXPECT_NEAR(RayX(2, 0), 6.9f, 1e-2f);
  ASSERT_TRUE(Physics::Ray({0, 2, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, armBox_);
  EXPECT_EQ(hit.rigidBody, rb_);

  // A shape field changed by hand.
  armBox_->SetSize({1, 1, 1});
  Frames(1);
  EXPECT_NEAR(RayX(2, 0), 6.5f, 1e-2f);
}

TEST_F(PhysicsSync, MovesTooSmallToNoticeOneByOneStillAddUp) {
  BuildWorld();
  // 2 micrometres a step for 1 000 steps: each step alone is below any rounding tolerance.
  Transform& t = wall_->node().transform;
  for (int i = 0; i < 1000; ++i) {
    t.SetLocalPosition(t.localPosition() + Vec3{0, 0, 2e-6f});
    Frames(1);
  }
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, t.localPosition().z - 0.5f, 1e-5f);
  EXPECT_GT(hit.distance, 9.5015f);

  // Turns of a twentieth of a degree a step, too.
  for (int i = 0; i < 600; ++i) {
    t.Rotate({0, 0.05f, 0});
    Frames(1);
  }
  // Turned 30 degrees about y, the box's face meets the ray at x = 0 on the slant, further away.
  ASSERT_TRUE(Physics::Ray({0, 0, 0}, {0, 0, 1}, hit));
  float slant = 0.5f / std::cos(30.0f * Deg2Rad);
  EXPECT_NEAR(hit.distance, t.localPosition().z - slant, 2e-3f);
}

TEST_F(PhysicsSync, AStillWorldReadsNoPoseAndAMoveReadsOnlyWhatItCarries) {
  struct Case {
    const char* name;
    std::function<void()> change;
    uint64_t posesRead;  // in the step after the change
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, 0},
      {"a value written back unchanged", [this] { body_->transform.SetLocalPosition(body_->transform.localPosition()); }, 0},
      {"a static box", [this] { wall_->node().transform.SetLocalPosition({0, 0, 11}); }, 1},
      {"a zone on a still body", [this] { arm_->transform.SetLocalPosition({0, 1, 1}); }, 1},
      // The body, the box on its node, the zone and the trigger under it.
      {"the body", [this] { body_->transform.SetLocalPosition({6, 0, 0}); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    engine_ = std::make_unique<Engine>(physics_test::OneStepPerFrame());
    BuildWorld();
    const PhysicsWorld::SyncStats before = world().syncStats();
    Frames(5);
    PhysicsWorld::SyncStats still = world().syncStats();
    EXPECT_EQ(still.passes, before.passes + 5);
    EXPECT_EQ(still.posesRead, before.posesRead) << "a still world";
    EXPECT_EQ(still.synced, before.synced);
    c.change();
    Frames(1);
    EXPECT_EQ(world().syncStats().posesRead - still.posesRead, c.posesRead);
    const uint64_t after = world().syncStats().posesRead;
    Frames(3);
    EXPECT_EQ(world().syncStats().posesRead, after) << "still again";
  }
}

TEST_F(PhysicsSync, ADynamicBodyPlacedByTheGameStartsFromThere) {
  struct Case {
    const char* name;
    std::function<void(Node& ball, Node& holder)> place;
  };
  const std::vector<Case> cases = {
      {"its node", [](Node& ball, Node&) { ball.transform.SetPosition({3, 20, 0}); }},
      {"its node's parent", [](Node& ball, Node& holder) {
         holder.transform.SetLocalPosition(holder.transform.localPosition() + (Vec3{3, 20, 0} - ball.transform.position()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    engine_ = std::make_unique<Engine>(physics_test::OneStepPerFrame());
    Node* holder = Place("holder", {0, 5, 0});
    Node* ball = Make("ball", holder);
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<RigidBody>();
    Frames(10);  // falling: the step writes its pose back every frame
    ASSERT_LT(ball->transform.position().y, 4.9f);
    c.place(*ball, *holder);
    Frames(1);
    EXPECT_NEAR(ball->transform.position().x, 3, 1e-3f);
    EXPECT_NEAR(ball->transform.position().y, 20, 0.5f) << "from the new place, not from where it fell to";
  }
}

TEST_F(PhysicsSync, AColliderMovedWhileSwitchedOffIsFoundWhereItIsOnceBackOn) {
  BuildWorld();
  Node& wall = wall_->node();
  wall.SetActive(false);
  Frames(1);
  wall.transform.SetLocalPosition({0, 0, 30});
  Frames(1);
  wall.SetActive(true);
  Frames(1);
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, wall_);
  EXPECT_NEAR(hit.distance, 29.5f, 1e-4f);

  // A zone whose body is switched off stays where it is as static geometry, and still follows its node.
  rb_->SetEnabled(false);
  Frames(1);
  arm_->transform.SetLocalPosition({0, 0, 3});
  Frames(1);
  EXPECT_EQ(RayX(0, 1), -1.0f);
  EXPECT_NEAR(RayX(0, 3), 4.9f, 1e-2f);
}

// A zone that only moved with its body has its world shape placed when something needs it: here a
// collider joining the body rebuilds its compound, and a query comes before any other sync.
TEST_F(PhysicsSync, AZoneMovedWithItsBodyIsPlacedWhereItIsWhenTheBodyIsRebuilt) {
  BuildWorld();
  body_->transform.SetLocalPosition({7, 0, 0});
  Frames(2);
  Node* extra = Make("extra", body_);
  extra->transform.SetLocalPosition({0, 3, 0});
  extra->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({0, 0, 1}, {1, 0, 0}, hit, Physics::MaxDistance, LayerMask::All, false));
  EXPECT_EQ(hit.collider, armBox_);
  EXPECT_NEAR(hit.distance, 6.9f, 1e-2f);
  EXPECT_NEAR(RayX(3, 0), 6.9f, 1e-2f) << "the collider that joined";
}

// Most records leaving at once (a scene unloading) leaves the others walked in the order they came:
// they still follow their nodes, queries name them in that order, and later ones join behind them.
TEST_F(PhysicsSync, RecordsLeftAfterMostAreRemovedKeepTheirOrderAndFollowTheirNodes) {
  std::vector<Node*> crates;
  for (int i = 0; i < 12; ++i) {
    Node* n = Place("crate" + std::to_string(i), {static_cast<float>(i), 0, 3});
    if (i % 2 == 0) n->AddComponent<RigidBody>()->SetKinematic(true);
    n->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    crates.push_back(n);
  }
  Frames(2);
  std::vector<Node*> kept;
  for (int i = 0; i < 12; ++i) {
    if (i % 4 == 1 || i % 4 == 2) {
      kept.push_back(crates[static_cast<size_t>(i)]);
    } else {
      host().DestroyNow(crates[static_cast<size_t>(i)]);
    }
  }
  EXPECT_EQ(world().colliderCount(), 6u);
  EXPECT_EQ(world().bodyCount(), 3u);
  Node* late = Place("late", {20, 0, 3});
  late->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
  kept.push_back(late);
  Frames(2);

  // Every survivor moved a metre up is found there, and only there.
  for (Node* n : kept) n->transform.SetPosition(n->transform.position() + Vec3{0, 1, 0});
  Frames(2);
  for (Node* n : kept) {
    const Vec3 p = n->transform.position();
    RayHit hit;
    ASSERT_TRUE(Physics::Ray({p.x, p.y, 0}, {0, 0, 1}, hit)) << n->name;
    EXPECT_EQ(hit.node, n);
    EXPECT_FALSE(Physics::Ray({p.x, 0, 0}, {0, 0, 1})) << n->name << " is still found where it was";
  }
  std::vector<Collider*> found(16);
  const int count = Physics::OverlapSphere({10, 1, 3}, 15, found);
  ASSERT_EQ(count, static_cast<int>(kept.size()));
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(&found[i]->node(), kept[i]) << i;

  // One more leaves after the list was closed up: exactly that one.
  host().DestroyNow(kept[1]);
  kept.erase(kept.begin() + 1);
  Frames(1);
  ASSERT_EQ(Physics::OverlapSphere({10, 1, 3}, 15, found), static_cast<int>(kept.size()));
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(&found[i]->node(), kept[i]) << i;
}
