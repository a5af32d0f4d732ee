#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ColliderGeometry.h"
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
    rb_->isKinematic = true;
    body_->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    arm_ = Make("arm", body_);
    arm_->transform.SetLocalPosition({0, 0, 1});
    armBox_ = arm_->AddComponent<BoxCollider>();
    armBox_->size = {0.2f, 0.2f, 0.2f};
    Node* sensor = Make("sensor", body_);
    auto* trigger = sensor->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.3f;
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
  wall_->size = {1, 1, 1};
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
  armBox_->size = {1, 1, 1};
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

// The sync compares poses exactly, so its one-pass composition must match the transform's own reads.
TEST_F(PhysicsSync, PosesComposeToExactlyWhatTheTransformReads) {
  Node* a = Make("a");
  Node* b = Make("b", a);
  Node* c = Make("c", b);
  a->transform.SetLocalPosition({1.25f, -3, 7.1f});
  a->transform.SetEulerAngles({10, 33.3f, -7});
  a->transform.SetLocalScale({1.5f, 0.7f, 2});
  b->transform.SetLocalPosition({0.3f, 2.2f, -0.9f});
  b->transform.SetLocalEulerAngles({-48, 5, 91});
  b->transform.SetLocalScale({-1, 3, 0.25f});
  c->transform.SetLocalPosition({11, -0.01f, 4});
  c->transform.SetLocalEulerAngles({0.5f, 270, 12});
  for (Node* n : {a, b, c}) {
    detail::NodePose pose = detail::NodePose::Of(n->transform);
    EXPECT_TRUE(detail::Same(pose.position, n->transform.position())) << n->name;
    EXPECT_TRUE(detail::Same(pose.rotation, n->transform.rotation())) << n->name;
    EXPECT_TRUE(detail::Same(pose.scale, n->transform.lossyScale())) << n->name;
  }
}
