#include <gtest/gtest.h>

#include <array>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class PhysicsQueries : public PhysicsTest {
 protected:
  // Three targets along +z: a box on layer 15 at z=2, a trigger box on layer 13 at z=4, a sphere on
  // layer 9 at z=6.
  void BuildLane() {
    near_ = Box("near", {0, 0, 2}, {1, 1, 1}, 15);
    trigger_ = Box("trigger", {0, 0, 4}, {1, 1, 1}, 13);
    trigger_->SetTrigger(true);
    far_ = Sphere("far", {0, 0, 6}, 0.5f, 9);
  }
  BoxCollider* near_ = nullptr;
  BoxCollider* trigger_ = nullptr;
  SphereCollider* far_ = nullptr;
};

}  // namespace

TEST_F(PhysicsQueries, RayHitsTheNearestColliderThroughTheLayerMask) {
  BuildLane();
  struct Case {
    uint32_t mask;
    bool triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {LayerMask::All, true, "near", 1.5f},
      {LayerMask::Of({13, 9}), true, "trigger", 3.5f},
      {LayerMask::Of({13, 9}), false, "far", 5.5f},
      {LayerMask::Of({9}), true, "far", 5.5f},
      {LayerMask::Of({4}), true, nullptr, 0},
      {LayerMask::None, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    RayHit hit;
    bool any = Physics::Ray({0, 0, 0}, {0, 0, 1}, hit, Physics::MaxDistance, c.mask, c.triggers);
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << c.triggers);
    ASSERT_EQ(any, c.expected != nullptr);
    if (!any) continue;
    EXPECT_EQ(hit.collider->node().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.node, &hit.collider->node());
    EXPECT_EQ(hit.rigidBody, nullptr);
  }
  // A short ray stops before the first box; the direction need not be a unit vector.
  EXPECT_FALSE(Physics::Ray({0, 0, 0}, {0, 0, 5}, 1.4f));
  EXPECT_TRUE(Physics::Ray({0, 0, 0}, {0, 0, 5}, 1.6f));
  EXPECT_FALSE(Physics::Ray({0, 0, 0}, {0, 0, 0}));
}

TEST_F(PhysicsQueries, RayStartingInsideAColliderDoesNotReportIt) {
  Box("box", {0, 0, 0}, {2, 2, 2});
  Sphere("sphere", {0, 0, 10}, 1.0f);
  Place("capsule", {0, 0, 20})->AddComponent<CapsuleCollider>();
  Box("wall", {0, 0, 30}, {4, 4, 1});
  for (float z : {0.0f, 10.0f, 20.0f}) {
    RayHit hit;
    ASSERT_TRUE(Physics::Ray({0.2f, 0.1f, z}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->node().name, z == 0 ? "sphere" : (z == 10 ? "capsule" : "wall")) << "from z " << z;
  }
  // From outside, the same colliders are hit.
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->node().name, "box");
}

TEST_F(PhysicsQueries, RayAllReturnsEachColliderOnceNearestFirstIntoTheBuffer) {
  BuildLane();
  std::array<RayHit, 8> hits;
  ASSERT_EQ(Physics::RayAll({0, 0, -1}, {0, 0, 1}, hits), 3);
  EXPECT_EQ(hits[0].collider, near_);
  EXPECT_EQ(hits[1].collider, trigger_);
  EXPECT_EQ(hits[2].collider, far_);
  std::array<RayHit, 2> small;
  EXPECT_EQ(Physics::RayAll({0, 0, -1}, {0, 0, 1}, small), 2);
  EXPECT_EQ(small[1].collider, trigger_);
  EXPECT_EQ(Physics::RayAll({0, 0, -1}, {0, 0, 1}, hits, Physics::MaxDistance, LayerMask::All, false), 2);
}

TEST_F(PhysicsQueries, SegmentAndSweepsStopWhereTheShapeMeetsACollider) {
  BuildLane();
  RayHit hit;
  EXPECT_FALSE(Physics::Segment({0, 0, 0}, {0, 0, 1.4f}));
  ASSERT_TRUE(Physics::Segment({0, 0, 0}, {0, 0, 3}, hit));
  EXPECT_EQ(hit.collider, near_);

  // A sphere of radius 0.5 passing 0.8 to the side of the box still grazes its edge (0.3 off its
  // centre line: contact 0.4 before the face); a ray does not.
  EXPECT_FALSE(Physics::Ray({0.8f, 0, 0}, {0, 0, 1}, 3.0f, LayerMask::Of({15})));
  ASSERT_TRUE(Physics::SphereSweep({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 10.0f, LayerMask::Of({15})));
  EXPECT_EQ(hit.collider, near_);
  EXPECT_NEAR(hit.distance, 1.1f, 0.03f);
  EXPECT_NEAR(hit.point.x, 0.5f, 0.03f);

  std::array<RayHit, 4> hits;
  ASSERT_EQ(Physics::SphereSweepAll({0, 0, -2}, 0.25f, {0, 0, 1}, hits), 3);
  EXPECT_NEAR(hits[0].distance, 3.25f, 1e-2f);
  EXPECT_EQ(hits[2].collider, far_);
  // The sphere already overlaps the near box where it starts: that box is not a hit.
  ASSERT_TRUE(Physics::SphereSweep({0, 0, 1.2f}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, trigger_);
}

TEST_F(PhysicsQueries, OverlapSphereFillsAFixedBufferAndReportsHowManyItWrote) {
  std::vector<Collider*> made;
  for (int i = 0; i < 10; ++i) made.push_back(Sphere("s" + std::to_string(i), {float(i % 5) - 2, 0, float(i / 5)}, 0.3f, i % 2));
  Sphere("outside", {0, 0, 40}, 0.3f);
  std::array<Collider*, 4> buffer{};
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5.0f, buffer), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buffer[static_cast<size_t>(i)], made[static_cast<size_t>(i)]);
  std::array<Collider*, 100> big{};
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5.0f, big), 10);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5.0f, big, LayerMask::Of({1})), 5);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5.0f, std::span<Collider*>()), 0);
  EXPECT_TRUE(Physics::AnyOverlapSphere({0, 0, 40.5f}, 0.3f));
  EXPECT_FALSE(Physics::AnyOverlapSphere({0, 0, 41.0f}, 0.3f));
  made[0]->SetTrigger(true);
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5.0f, big, LayerMask::All, false), 9);
}

TEST_F(PhysicsQueries, OverlapSphereFindsShapesDeepInsideAtTheSurfaceAndOnlyTheirInsideChildren) {
  // A large sphere at the origin (radius 40): shapes deep inside, one holding the centre, shapes just
  // inside and just outside its surface, a box whose bounds reach in while it stays out, bodies with a
  // child inside and a child outside or at the surface, a ground mesh and a trigger.
  const float R = 40;
  Box("deepBox", {10, 0, 0}, {2, 2, 2}, 3)->node().transform.SetLocalRotation(Quat::Euler(0, 30, 0));
  auto* capsule = Place("centreCapsule", {0, 0.5f, 0})->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(3);
  Sphere("edgeSphere", {R + 0.995f, 0, 0}, 1);
  Sphere("grazedSphere", {-(R + 1.005f), 0, 0}, 1);
  Box("cornerBox", {29.5f, 29.5f, 0}, {2, 2, 2})->node().transform.SetLocalRotation(Quat::Euler(0, 0, 45));
  Box("farBox", {0, 0, 60}, {1, 1, 1});
  auto body = [&](const std::string& name, Vec3 at, Vec3 second) {
    Node* root = Place(name, at);
    root->AddComponent<RigidBody>()->SetKinematic(true);
    auto* inner = Make(name + "In", root)->AddComponent<CapsuleCollider>();
    inner->SetRadius(0.3f);
    Node* outer = Make(name + "Out", root);
    outer->transform.SetLocalPosition(second);
    outer->AddComponent<SphereCollider>()->SetRadius(0.5f);
    return root;
  };
  Node* rig = body("rig", {5, 0, 5}, {40, 0, 0});  // its second child lies well outside
  body("rigEdge", {0, 0, -5}, {0, 0, -35.51f});    // its second child is 0.01 beyond the surface
  Node* ground = Place("ground", {0, -1, 0});
  ground->AddComponent<MeshCollider>()->SetMesh(TriangleMesh::Grid({20, 20}, 4));
  Sphere("triggerIn", {0, 5, 0}, 0.5f)->SetTrigger(true);
  Frames(1);

  struct Case {
    uint32_t mask;
    bool triggers;
    std::vector<std::string> expected;  // in registration order
  };
  const Case cases[] = {
      {LayerMask::All, true, {"deepBox", "centreCapsule", "edgeSphere", "rigIn", "rigEdgeIn", "ground", "triggerIn"}},
      {LayerMask::All, false, {"deepBox", "centreCapsule", "edgeSphere", "rigIn", "rigEdgeIn", "ground"}},
      {LayerMask::Of({3}), true, {"deepBox"}},
      {LayerMask::All & ~LayerMask::Of({3}), false, {"centreCapsule", "edgeSphere", "rigIn", "rigEdgeIn", "ground"}},
  };
  std::array<Collider*, 32> found{};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << c.triggers);
    const int n = Physics::OverlapSphere({0, 0, 0}, R, found, c.mask, c.triggers);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(found[static_cast<size_t>(i)]->node().name);
    EXPECT_EQ(names, c.expected);
  }
  // Moved out of the sphere, a body's inside child is no longer found.
  rig->transform.SetLocalPosition({5, 0, 60});
  Frames(1);
  const int n = Physics::OverlapSphere({0, 0, 0}, R, found);
  for (int i = 0; i < n; ++i) EXPECT_NE(found[static_cast<size_t>(i)]->node().name, "rigIn");
}

TEST_F(PhysicsQueries, HitsReportTheRigidBodyAndItsNodeForChildColliders) {
  Node* body = Place("body", {0, 0, 5});
  auto* rb = body->AddComponent<RigidBody>();
  rb->SetKinematic(true);
  Node* part = Make("arm", body);
  part->transform.SetLocalPosition({0, 0, -1});
  auto* box = part->AddComponent<BoxCollider>();
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.rigidBody, rb);
  EXPECT_EQ(hit.node, body);
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  EXPECT_EQ(box->attachedRigidBody(), rb);
}

TEST_F(PhysicsQueries, MeshCollidersAreHitOnTheirTrianglesAndFollowTheirNode) {
  Node* ground = Place("ground", {0, -1, 0});
  auto* mesh = ground->AddComponent<MeshCollider>();
  mesh->SetMesh(TriangleMesh::Grid({10, 10}, 2));
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({1, 5, 1}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_GE(hit.triangleIndex, 0);
  // Nodes moved by hand reach the world at the next step (or on SyncTransforms).
  ground->transform.SetLocalPosition({0, -3, 0});
  Frames(1);
  ASSERT_TRUE(Physics::Ray({1, 5, 1}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, -3.0f, 1e-4f);
  EXPECT_NEAR(mesh->bounds().min().x, -5.0f, 1e-5f);
}

TEST_F(PhysicsQueries, ScaledAndTurnedNodesScaleAndTurnTheirShapes) {
  BoxCollider* box = Box("box", {0, 0, 10}, {1, 1, 1});
  box->node().transform.SetLocalScale({4, 1, 1});
  box->node().transform.SetEulerAngles({0, 90, 0});  // the long side now runs along z
  Physics::SyncTransforms();
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
  EXPECT_NEAR(box->bounds().extents.z, 2.0f, 1e-4f);
  EXPECT_NEAR(box->bounds().extents.x, 0.5f, 1e-4f);
}

TEST_F(PhysicsQueries, CollidersOnTemplatesNeverEnterTheWorldButTheirCopiesDo) {
  Node* tmpl = host().AssetScene().CreateNode("Crate");
  tmpl->AddComponent<BoxCollider>();
  EXPECT_EQ(world().colliderCount(), 0u);
  Node* copy = host().Instantiate(*tmpl, Vec3{0, 0, 3}, Quat::Identity());
  EXPECT_EQ(world().colliderCount(), 1u);
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.node, copy);
  copy->SetActive(false);
  EXPECT_FALSE(Physics::Ray({0, 0, 0}, {0, 0, 1}));
  copy->SetActive(true);
  host().DestroyNow(copy);
  EXPECT_EQ(world().colliderCount(), 0u);
}
