#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class RigidBodies : public PhysicsTest {
 protected:
  RigidBody* Ball(const std::string& name, Vec3 at, float radius = 0.5f, float mass = 1.0f) {
    SphereCollider* s = Sphere(name, at, radius);
    auto* rb = s->node().AddComponent<RigidBody>();
    rb->SetMass(mass);
    return rb;
  }
};

uint64_t HashPoses(const std::vector<RigidBody*>& bodies) {
  uint64_t h = 1469598103934665603ull;
  for (RigidBody* b : bodies) {
    Vec3 p = b->position();
    Quat q = b->rotation();
    float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, v, sizeof v);
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  }
  return h;
}

}  // namespace

TEST_F(RigidBodies, ExplosionPushesAwayFromTheCentreWithLinearFalloff) {
  struct Case {
    Vec3 at;
    float upwards;
    Vec3 expected;  // velocity after one step (gravity off): direction * force * (1 - d / radius) / mass
  };
  // Sphere radius 0.5, mass 2, force 10, radius 10: d is the distance to the sphere's nearest point.
  const Case cases[] = {
      {{3, 0, 0}, 0, Vec3{1, 0, 0} * (10 * (1 - 2.5f / 10) / 2)},
      {{0, 0, -6}, 0, Vec3{0, 0, -1} * (10 * (1 - 5.5f / 10) / 2)},
      {{0, 0, 12}, 0, {}},                                       // beyond the radius
      {{5, 0, 0}, 2, Vec3{4.5f, 2, 0}.Normalized() * (10 * (1 - 4.5f / 10) / 2)},  // lifted
  };
  std::vector<RigidBody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    RigidBody* rb = Ball("b" + std::to_string(i), cases[i].at, 0.5f, 2.0f);
    rb->SetUseGravity(false);
    bodies.push_back(rb);
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    bodies[i]->AddExplosionForce(10, {0, 0, 0}, 10, cases[i].upwards, ForceMode::Impulse);
  }
  Frames(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    Vec3 v = bodies[i]->velocity();
    SCOPED_TRACE(testing::Message() << "case " << i << " velocity " << v);
    EXPECT_NEAR(v.x, cases[i].expected.x, 1e-3f);
    EXPECT_NEAR(v.y, cases[i].expected.y, 1e-3f);
    EXPECT_NEAR(v.z, cases[i].expected.z, 1e-3f);
  }
}

TEST_F(RigidBodies, KinematicBodyHoldsStillThenFallsOnceSwitchedToDynamic) {
  RigidBody* rb = Ball("bottle", {0, 5, 0});
  rb->SetKinematic(true);
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);  // a kinematic body ignores forces
  Frames(10);
  EXPECT_NEAR(rb->position().y, 5.0f, 1e-6f);
  EXPECT_EQ(rb->velocity(), Vec3::Zero());

  // Switched and pushed in the same call, as a thrower does.
  rb->SetKinematic(false);
  rb->AddForce({0, 0, 10}, ForceMode::VelocityChange);
  Frames(1);
  EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
  Frames(24);
  EXPECT_LT(rb->position().y, 4.0f);
  EXPECT_GT(rb->position().z, 4.0f);

  // Back to kinematic: it stops where it is and follows its node again.
  rb->SetKinematic(true);
  Frames(1);
  Vec3 held = rb->position();
  Frames(5);
  EXPECT_EQ(rb->position(), held);
  rb->node().transform.SetLocalPosition({0, 1, 0});
  Frames(1);
  EXPECT_EQ(rb->position(), (Vec3{0, 1, 0}));
}

// A kinematic body's velocity is its move over the last step: it comes back to rest once the node
// holds still, however long it held before, and picks the next move up at once.
TEST_F(RigidBodies, KinematicBodyVelocityFollowsEachMoveAndEachHold) {
  Node* paddle = Place("paddle", {0, 0, 0});
  paddle->AddComponent<BoxCollider>();
  RigidBody* rb = paddle->AddComponent<RigidBody>();
  rb->SetKinematic(true);
  struct StepCase {
    const char* what;
    Vec3 move;        // metres added to the node before the step
    float turn;       // degrees about y added before the step
    Vec3 velocity;    // m/s after it
    float spin;       // rad/s about y after it
  };
  const float dt = 0.02f;
  const StepCase steps[] = {
      {"still from the start", {}, 0, {}, 0},
      {"still", {}, 0, {}, 0},
      {"first move", {0.1f, 0, 0}, 0, {0.1f / dt, 0, 0}, 0},
      {"same move", {0.1f, 0, 0}, 0, {0.1f / dt, 0, 0}, 0},
      {"stops", {}, 0, {}, 0},
      {"holds", {}, 0, {}, 0},
      {"holds long", {}, 0, {}, 0},
      {"moves again after a long hold", {0, 0, -0.2f}, 0, {0, 0, -0.2f / dt}, 0},
      {"stops again", {}, 0, {}, 0},
      {"holds again", {}, 0, {}, 0},
      {"turns", {}, 2.0f, {}, 2.0f * Deg2Rad / dt},
      {"holds its heading", {}, 0, {}, 0},
      {"holds its heading long", {}, 0, {}, 0},
      {"turns once more", {}, -1.0f, {}, -1.0f * Deg2Rad / dt},
  };
  float yaw = 0;
  for (const StepCase& c : steps) {
    paddle->transform.SetLocalPosition(paddle->transform.localPosition() + c.move);
    yaw += c.turn;
    paddle->transform.SetEulerAngles({0, yaw, 0});
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-3f) << c.what;
    EXPECT_NEAR(rb->velocity().z, c.velocity.z, 1e-3f) << c.what;
    EXPECT_NEAR(rb->angularVelocity().y, c.spin, 5e-2f) << c.what;
  }
}

TEST_F(RigidBodies, AKinematicBodyWithItsColliderOffRidesAlongUnseenAndReappearsWhereItsNodeIs) {
  Node* helmet = Place("helmet", {0, 0, 0});
  BoxCollider* box = helmet->AddComponent<BoxCollider>();
  RigidBody* rb = helmet->AddComponent<RigidBody>();
  rb->SetKinematic(true);
  Frames(1);
  box->SetEnabled(false);
  for (int i = 0; i < 5; ++i) {
    helmet->transform.SetLocalPosition(helmet->transform.localPosition() + Vec3{1, 0, 0});
    Frames(1);
  }
  EXPECT_FALSE(Physics::Ray({5, 5, 0}, {0, -1, 0}, 10)) << "nothing of it to hit while its collider is off";
  EXPECT_FALSE(Physics::Ray({0, 5, 0}, {0, -1, 0}, 10));

  box->SetEnabled(true);
  Frames(1);
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({5, 5, 0}, {0, -1, 0}, hit, 10)) << "back where its node is";
  EXPECT_EQ(hit.collider, box);
  EXPECT_FALSE(Physics::Ray({0, 5, 0}, {0, -1, 0}, 10));
  EXPECT_NEAR(rb->velocity().x, 0, 1e-3f) << "the way it rode unseen is no velocity";
  helmet->transform.SetLocalPosition(helmet->transform.localPosition() + Vec3{0.1f, 0, 0});
  Frames(1);
  EXPECT_NEAR(rb->velocity().x, 0.1f / 0.02f, 1e-3f) << "moves are velocity again";
}

TEST_F(RigidBodies, ForcesOfEachModeChangeVelocityByTheirLaw) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step of a 4 kg body pushed with 8 along x
  };
  const Case cases[] = {{ForceMode::Force, 8.0f / 4 * 0.02f},
                        {ForceMode::Acceleration, 8.0f * 0.02f},
                        {ForceMode::Impulse, 8.0f / 4},
                        {ForceMode::VelocityChange, 8.0f}};
  std::vector<RigidBody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    RigidBody* rb = Ball("b" + std::to_string(i), {float(i) * 10, 0, 0}, 0.5f, 4.0f);
    rb->SetUseGravity(false);
    rb->AddForce({8, 0, 0}, cases[i].mode);
    bodies.push_back(rb);
  }
  Frames(1);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-5f) << i;
}

// The game's writes to a dynamic body's node reach the body however small: turns of a tenth of a
// degree and steps of a few micrometres a frame add up instead of being overwritten by the step.
TEST_F(RigidBodies, EverySmallPoseWriteToADynamicBodyReachesIt) {
  RigidBody* turned = Ball("turned", {0, 0, 0});
  RigidBody* moved = Ball("moved", {10, 0, 0});
  for (RigidBody* rb : {turned, moved}) rb->SetUseGravity(false);
  Frames(1);
  float x = 10;  // what the writes add up to in floats
  for (int i = 0; i < 100; ++i) {
    turned->transform().Rotate({0, 0.1f, 0});
    moved->transform().SetLocalPosition(moved->transform().localPosition() + Vec3{5e-6f, 0, 0});
    x += 5e-6f;
    Frames(1);
  }
  Frames(1);  // the step writes the body's pose back to its node
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), turned->rotation()), 10.0f, 1e-2f);
  EXPECT_EQ(moved->position().x, x);
  EXPECT_GT(x, 10.0004f);
}

TEST_F(RigidBodies, FrozenAxesDragAndTorqueShapeTheMotion) {
  RigidBody* frozen = Ball("frozen", {0, 10, 0});
  frozen->SetConstraints(FreezePositionY | FreezeRotation);
  frozen->AddForceAtPosition({0, 0, 5}, {0.5f, 10, 0}, ForceMode::Impulse);
  RigidBody* dragged = Ball("dragged", {10, 0, 0});
  dragged->SetUseGravity(false);
  dragged->SetDrag(10);
  dragged->SetVelocity({10, 0, 0});
  RigidBody* spun = Ball("spun", {20, 0, 0});
  spun->SetUseGravity(false);
  spun->SetAngularDrag(0);
  spun->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
  Frames(1);
  EXPECT_NEAR(frozen->position().y, 10.0f, 1e-6f);
  EXPECT_NEAR(frozen->velocity().z, 5.0f, 1e-4f);
  EXPECT_EQ(frozen->angularVelocity(), Vec3::Zero());
  EXPECT_NEAR(dragged->velocity().x, 10.0f / (1 + 10 * 0.02f), 1e-3f);
  EXPECT_NEAR(spun->angularVelocity().y, 3.0f, 1e-4f);
}

TEST_F(RigidBodies, BodiesAddedAndRemovedAtRunTimeTakeTheirCollidersWithThem) {
  SphereCollider* s = Sphere("bird", {0, 5, 0}, 0.5f);
  Frames(3);
  EXPECT_EQ(s->attachedRigidBody(), nullptr);
  auto* rb = s->node().AddComponent<RigidBody>();  // shot down: it falls
  EXPECT_EQ(s->attachedRigidBody(), rb);
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidBody, rb);
  Frames(10);
  float fallen = s->node().transform.position().y;
  EXPECT_LT(fallen, 5.0f);
  host().DestroyNow(rb);  // the body goes, the collider stays as static geometry
  Frames(10);
  EXPECT_EQ(s->node().transform.position().y, fallen);
  ASSERT_TRUE(Physics::Ray({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidBody, nullptr);
  EXPECT_EQ(world().bodyCount(), 0u);
}

TEST_F(RigidBodies, RagdollPartsAreChildBodiesSwitchedFromKinematic) {
  Node* root = Place("enemy", {0, 2, 0});
  std::vector<RigidBody*> parts;
  for (int i = 0; i < 3; ++i) {
    Node* bone = Make("bone" + std::to_string(i), i == 0 ? root : &parts.back()->node());
    bone->transform.SetLocalPosition({0, 0.6f, 0});
    bone->AddComponent<CapsuleCollider>()->SetHeight(0.5f);
    bone->GetComponent<CapsuleCollider>()->SetRadius(0.2f);
    auto* rb = bone->AddComponent<RigidBody>();
    rb->SetKinematic(true);
    parts.push_back(rb);
  }
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  Frames(5);
  EXPECT_NEAR(parts[2]->position().y, 2 + 1.8f, 1e-5f);
  root->transform.SetLocalPosition({1, 2, 0});  // kinematic parts follow the animated root
  Frames(1);
  EXPECT_NEAR(parts[2]->position().x, 1.0f, 1e-5f);
  std::vector<float> held;
  for (RigidBody* rb : parts) held.push_back(rb->position().y);
  for (RigidBody* rb : parts) rb->SetKinematic(false);
  Frames(100);
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_LT(parts[i]->position().y, held[i] - 1.0f) << i;
    EXPECT_GT(parts[i]->position().y, 0.0f) << i;
  }
}

TEST_F(RigidBodies, TheSameSceneGivesTheSamePosesRunAfterRun) {
  auto run = [](int frames) {
    auto host = std::make_unique<Engine>(physics_test::OneStepPerFrame());
    std::vector<RigidBody*> bodies;
    Node* ground = host->CreateNode("ground");
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    ground->transform.SetLocalPosition({0, -0.5f, 0});
    for (int i = 0; i < 12; ++i) {
      Node* n = host->CreateNode("crate");
      n->transform.SetLocalPosition({0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)});
      n->transform.SetEulerAngles({0, 17.0f * float(i), 5.0f});
      n->AddComponent<BoxCollider>();
      bodies.push_back(n->AddComponent<RigidBody>());
    }
    bodies[0]->AddExplosionForce(500, {0, 0, 0}, 20, 1, ForceMode::Impulse);
    host->RunFrames(frames);
    return HashPoses(bodies);
  };
  uint64_t first = run(150);
  EXPECT_EQ(run(150), first);
  EXPECT_NE(run(149), first);
}

// A box resting on a body that turns kinematic under it, next to boxes falling asleep and boxes
// still falling: the box stays on it, and every object that is not dynamic is left out of the
// islands the library sorts awake bodies into (a stale island would put the box's contact where no
// one solves it).
TEST_F(RigidBodies, ABodyTurnedKinematicUnderAnotherStillHoldsItUp) {
  Box("ground", {0, -0.5f, 0}, {40, 1, 40});
  Box("trigger", {10, 0.5f, 10}, {1, 1, 1})->SetTrigger(true);
  std::vector<RigidBody*> boxes;
  for (int i = 0; i < 6; ++i) {
    BoxCollider* b = Box("box" + std::to_string(i), {-10.0f + 4.0f * static_cast<float>(i), 0.5f, 0}, {1, 1, 1});
    boxes.push_back(b->node().AddComponent<RigidBody>());
    BoxCollider* top = Box("top" + std::to_string(i), {-10.0f + 4.0f * static_cast<float>(i), 1.5f, 0}, {1, 1, 1});
    boxes.push_back(top->node().AddComponent<RigidBody>());
  }
  Frames(30);
  // Every other lower box turns kinematic; some of the stacks fall asleep first.
  for (size_t i = 0; i < boxes.size(); i += 4) boxes[i]->SetKinematic(true);
  Frames(150);
  for (size_t i = 0; i < boxes.size(); i += 2) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(boxes[i + 1]->position().y, 1.5f, 0.05f) << "the upper box stays on the lower one";
  }
  const auto& objects = world().bulletWorld().getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    if (objects[i]->isStaticOrKinematicObject()) {
      EXPECT_EQ(objects[i]->getIslandTag(), -1) << i;
    }
  }
}

// More resting contacts than the library's pools are made for: the rest come from the heap, and
// every ball still lands and stays on the floor.
TEST_F(RigidBodies, MoreContactsThanThePoolsHoldStillHoldEveryBallUp) {
  Box("floor", {0, -0.5f, 0}, {100, 1, 100});
  std::vector<RigidBody*> balls;
  for (int i = 0; i < 700; ++i) {
    balls.push_back(Ball("ball" + std::to_string(i), {-48.0f + 1.4f * static_cast<float>(i % 70), 0.6f,
                                                      -10.0f + 1.5f * static_cast<float>(i / 70)},
                         0.5f));
  }
  Seconds(1);
  for (RigidBody* b : balls) ASSERT_NEAR(b->position().y, 0.5f, 0.02f) << b->node().name;
}
