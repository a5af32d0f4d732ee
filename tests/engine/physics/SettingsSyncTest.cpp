// A sync reads a collider's or a body's settings only when one was written since the last sync, so
// every way of changing a setting must reach the world: each case changes one on a collider or body
// that has been still for a few steps and looks at what the next step left in the world.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class SettingsSync : public PhysicsTest {
 protected:
  void Fresh() {
    engine_.reset();
    engine_ = std::make_unique<Engine>(physics_test::OneStepPerFrame());
  }
  // Distance from the origin along +z to the first collider, or -1.
  static float AlongZ(float y = 0, bool triggers = true, uint32_t mask = LayerMask::All) {
    RayHit hit;
    return Physics::Ray({0, y, 0}, {0, 0, 1}, hit, Physics::MaxDistance, mask, triggers) ? hit.distance : -1.0f;
  }
  // The library's body for the one rigid body of the world.
  const btRigidBody& Library() {
    const btRigidBody* found = nullptr;
    const auto& objects = world().bulletWorld().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      if (const btRigidBody* r = btRigidBody::upcast(objects[i])) {
        EXPECT_EQ(found, nullptr) << "one rigid body expected";
        found = r;
      }
    }
    EXPECT_NE(found, nullptr);
    return *found;
  }
};

}  // namespace

TEST_F(SettingsSync, AColliderSettingWrittenOnAStillColliderReachesTheNextStep) {
  struct Case {
    const char* name;
    std::function<Collider*()> build;  // a collider on a node at z = 10
    std::function<void(Collider&)> change;
    std::function<float()> probe;
    float before, after;
  };
  auto at10 = [this](const char* name) { return Place(name, {0, 0, 10}); };
  auto box = [at10]() -> Collider* { return at10("box")->AddComponent<BoxCollider>(); };
  auto sphere = [at10]() -> Collider* { return at10("sphere")->AddComponent<SphereCollider>(); };
  auto capsule = [at10]() -> Collider* { return at10("capsule")->AddComponent<CapsuleCollider>(); };
  auto mover = [at10]() -> Collider* { return at10("mover")->AddComponent<CapsuleMover>(); };
  auto boxMesh = [at10]() -> Collider* {
    auto* m = at10("mesh")->AddComponent<MeshCollider>();
    m->SetMesh(TriangleMesh::Box({1, 1, 1}));
    return m;
  };
  auto z = [] { return AlongZ(); };
  const std::vector<Case> cases = {
      {"a box's size", box, [](Collider& c) { static_cast<BoxCollider&>(c).SetSize({1, 1, 5}); }, z, 9.5f, 7.5f},
      {"a box's centre", box, [](Collider& c) { c.SetCenter({0, 0, -2}); }, z, 9.5f, 7.5f},
      {"a sphere's radius", sphere, [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(2); }, z, 9.5f, 8.0f},
      {"a capsule's radius", capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).SetRadius(1); }, z, 9.5f,
       9.0f},
      {"a capsule's axis", capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).SetDirection(2); }, z, 9.5f,
       9.0f},
      // Along z from the start, then longer.
      {"a capsule's height",
       [capsule] {
         Collider* c = capsule();
         static_cast<CapsuleCollider*>(c)->SetDirection(2);
         return c;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(6); }, z, 9.0f, 7.0f},
      {"a mover's radius", mover, [](Collider& c) { static_cast<CapsuleMover&>(c).SetRadius(1); }, z, 9.5f, 9.0f},
      // A ray above the mover's top cap, until it stands taller.
      {"a mover's height", mover, [](Collider& c) { static_cast<CapsuleMover&>(c).SetHeight(4); },
       [] { return AlongZ(1.4f); }, -1.0f, 9.5f},
      {"a mesh", boxMesh, [](Collider& c) { static_cast<MeshCollider&>(c).SetMesh(TriangleMesh::Box({1, 1, 5})); }, z,
       9.5f, 7.5f},
      // A small sphere in the middle of a closed mesh touches no triangle of the surface, but lies
      // inside its hull.
      {"a mesh made convex", boxMesh, [](Collider& c) { static_cast<MeshCollider&>(c).SetConvex(true); },
       [] { return Physics::AnyOverlapSphere({0, 0, 10}, 0.1f) ? 1.0f : 0.0f; }, 0.0f, 1.0f},
      {"a trigger flag", box, [](Collider& c) { c.SetTrigger(true); }, [] { return AlongZ(0, false); }, 9.5f, -1.0f},
      {"a trigger flag cleared",
       [box] {
         Collider* c = box();
         c->SetTrigger(true);
         return c;
       },
       [](Collider& c) { c.SetTrigger(false); }, [] { return AlongZ(0, false); }, -1.0f, 9.5f},
      {"its node's layer", box, [](Collider& c) { c.node().layer = 3; },
       [] { return AlongZ(0, true, ~LayerMask::Bit(3)); }, 9.5f, -1.0f},
      // Switched off, written, switched on again: it comes back with what was written.
      {"a size written while switched off", box,
       [](Collider& c) {
         c.SetEnabled(false);
         static_cast<BoxCollider&>(c).SetSize({1, 1, 5});
         c.SetEnabled(true);
       },
       z, 9.5f, 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Collider* collider = c.build();
    Frames(3);
    EXPECT_NEAR(c.probe(), c.before, 1e-3f);
    c.change(*collider);
    Frames(1);
    EXPECT_NEAR(c.probe(), c.after, 1e-3f);
  }
}

// The colliders of a still kinematic body are children of its compound: a setting written on one
// rebuilds its part of the body, or takes it out of the compound.
TEST_F(SettingsSync, AZoneSettingWrittenOnAStillBodyReachesTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(BoxCollider&)> change;
    float y;           // height of the rays
    float solid, any;  // distances along +z to the first solid collider and to the first of any kind
    uint32_t mask = LayerMask::All;
  };
  const std::vector<Case> cases = {
      {"its size", [](BoxCollider& b) { b.SetSize({1, 1, 3}); }, 0, 8.5f, 8.5f},
      {"its centre", [](BoxCollider& b) { b.SetCenter({0, 0, 1}); }, 0, 10.5f, 10.5f},
      // Out of the box the body had: the box must grow for rays to find it there.
      {"its centre, above the body", [](BoxCollider& b) { b.SetCenter({0, 3, 0}); }, 3, 9.5f, 9.5f},
      {"its trigger flag", [](BoxCollider& b) { b.SetTrigger(true); }, 0, 11.5f, 9.5f},
      // The body's own node: the zone on it takes the layer, the one on the child node keeps its own.
      {"its node's layer", [](BoxCollider& b) { b.node().layer = 3; }, 0, 11.5f, 11.5f, ~LayerMask::Bit(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // One zone on the body's node, one on a child node behind it.
    Node* body = Place("body", {0, 0, 10});
    body->AddComponent<RigidBody>()->SetKinematic(true);
    auto* front = body->AddComponent<BoxCollider>();
    Node* back = Make("back", body);
    back->transform.SetLocalPosition({0, 0, 2});
    back->AddComponent<BoxCollider>();
    Frames(3);
    ASSERT_NEAR(AlongZ(0, false), 9.5f, 1e-2f);
    c.change(*front);
    Frames(1);
    EXPECT_NEAR(AlongZ(c.y, false, c.mask), c.solid, 1e-2f);
    EXPECT_NEAR(AlongZ(c.y, true, c.mask), c.any, 1e-2f);
  }
}

TEST_F(SettingsSync, ABodySettingWrittenOnAStillBodyReachesTheNextStep) {
  struct Case {
    const char* name;
    bool kinematic;  // how the body starts (dynamic ones float without gravity)
    std::function<void(RigidBody&)> change;
    std::function<bool(const btRigidBody&, const RigidBody&)> seen;  // after the next step
    std::function<void(RigidBody&)> setup = nullptr;
  };
  const std::vector<Case> cases = {
      {"its mass", false, [](RigidBody& b) { b.SetMass(4); },
       [](const btRigidBody& r, const RigidBody&) { return r.getInvMass() == 0.25f; }},
      {"its drag", false, [](RigidBody& b) { b.SetDrag(5); },
       [](const btRigidBody& r, const RigidBody&) { return r.getLinearDamping() > 0; }},
      {"its angular drag", false, [](RigidBody& b) { b.SetAngularDrag(0); },
       [](const btRigidBody& r, const RigidBody&) { return r.getAngularDamping() == 0; }},
      // Drag is applied by a step: a sync between the write and the step must not lose it.
      {"its drag, with a sync before the step", false,
       [](RigidBody& b) {
         b.SetDrag(5);
         Physics::SyncTransforms();
       },
       [](const btRigidBody& r, const RigidBody&) { return r.getLinearDamping() > 0; }},
      {"its gravity", false, [](RigidBody& b) { b.SetUseGravity(true); },
       [](const btRigidBody& r, const RigidBody& b) {
         return r.getGravity().y() < -9 && b.position().y < 10;
       }},
      // Pulled by a world without gravity, until the world has some.
      {"the world's gravity", false, [this](RigidBody&) { world().SetGravity({0, -9.81f, 0}); },
       [](const btRigidBody& r, const RigidBody& b) { return r.getGravity().y() < -9 && b.position().y < 10; },
       [this](RigidBody& b) {
         world().SetGravity(Vec3::Zero());
         b.SetUseGravity(true);
       }},
      {"its frozen axes", false, [](RigidBody& b) { b.SetConstraints(FreezePositionY | FreezeRotation); },
       [](const btRigidBody& r, const RigidBody&) {
         return r.getLinearFactor() == btVector3(1, 0, 1) && r.getAngularFactor() == btVector3(0, 0, 0);
       }},
      {"made dynamic", true, [](RigidBody& b) { b.SetKinematic(false); },
       [](const btRigidBody& r, const RigidBody&) { return !r.isKinematicObject() && r.getInvMass() > 0; }},
      {"made kinematic", false, [](RigidBody& b) { b.SetKinematic(true); },
       [](const btRigidBody& r, const RigidBody&) { return r.isKinematicObject(); }},
      {"a velocity", false, [](RigidBody& b) { b.SetVelocity({1, 0, 0}); },
       [](const btRigidBody&, const RigidBody& b) { return b.position().x > 0.01f; }},
      {"a force", false, [](RigidBody& b) { b.AddForce({0, 0, 1}, ForceMode::VelocityChange); },
       [](const btRigidBody&, const RigidBody& b) { return b.position().z > 0.01f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SphereCollider* ball = Sphere("ball", {0, 10, 0}, 0.5f);
    auto* rb = ball->node().AddComponent<RigidBody>();
    rb->SetKinematic(c.kinematic);
    rb->SetUseGravity(false);
    if (c.setup) c.setup(*rb);
    Frames(3);
    ASSERT_EQ(rb->position(), Vec3(0, 10, 0));
    ASSERT_FALSE(c.seen(Library(), *rb)) << "already so before the change";
    c.change(*rb);
    Frames(1);
    EXPECT_TRUE(c.seen(Library(), *rb));
  }
}
