#include <gtest/gtest.h>

#include "engine/physics/CapsuleMover.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Flat ground with its top at y = 0, a wall whose face is at x = 2, and a mover standing at the origin
// (its node at the capsule's centre, 1 m up).
class Movers : public PhysicsTest {
 protected:
  void SetUp() override {
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    Box("wall", {2.5f, 1, 0}, {1, 4, 40});
    mover_ = Place("player", {0, 1.1f, 0})->AddComponent<CapsuleMover>();
  }
  CapsuleMover* mover_ = nullptr;
  Vec3 Where() const { return mover_->node().transform.position(); }
};

}  // namespace

TEST_F(Movers, FallsOntoTheGroundAndReportsGrounded) {
  EXPECT_FALSE(mover_->isGrounded());
  for (int i = 0; i < 30; ++i) mover_->Move({0, -0.05f, 0});
  EXPECT_TRUE(mover_->isGrounded());
  EXPECT_NEAR(Where().y, 1.0f + mover_->skinWidth, 0.01f);
  EXPECT_TRUE(mover_->Move({0, -0.05f, 0}) & CollidedBelow);
  EXPECT_FALSE(mover_->Move({0, 0.5f, 0}) & CollidedBelow);  // jumping
  EXPECT_FALSE(mover_->isGrounded());
}

TEST_F(Movers, SlidesAlongAWallWhileStayingGrounded) {
  mover_->Move({0, -0.2f, 0});
  uint32_t flags = 0;
  for (int i = 0; i < 40; ++i) flags |= mover_->Move({0.1f, -0.05f, 0.1f});
  EXPECT_TRUE(flags & CollidedSides);
  EXPECT_TRUE(mover_->isGrounded());
  // Stopped at the wall less its radius and (at most) its skin, but carried on along it.
  EXPECT_LT(Where().x, 2.0f - 0.5f);
  EXPECT_GT(Where().x, 2.0f - 0.5f - mover_->skinWidth - 0.01f);
  EXPECT_NEAR(Where().z, 4.0f, 0.05f);
  EXPECT_NEAR(Where().y, 1.0f + mover_->skinWidth, 0.02f);
}

TEST_F(Movers, ClimbsStepsUpToTheStepOffsetOnly) {
  Box("low step", {0, 0.1f, 3}, {4, 0.2f, 2});   // 0.2 m: climbed
  Box("high step", {0, 0.3f, -3}, {4, 0.6f, 2});  // 0.6 m: a wall
  mover_->Move({0, -0.2f, 0});
  for (int i = 0; i < 30; ++i) mover_->Move({0, -0.05f, 0.1f});
  EXPECT_NEAR(Where().y, 1.2f + mover_->skinWidth, 0.02f);
  EXPECT_GT(Where().z, 2.5f);
  for (int i = 0; i < 80; ++i) mover_->Move({0, -0.05f, -0.1f});
  EXPECT_LT(Where().z, -1.4f);
  EXPECT_GT(Where().z, -1.6f);
  EXPECT_NEAR(Where().y, 1.0f + mover_->skinWidth, 0.02f);
}

TEST_F(Movers, ReportsVelocityOfTheLastMoveAndIgnoresItsOwnChildren) {
  Node* hitZone = Make("flesh", &mover_->node());
  hitZone->AddComponent<SphereCollider>()->SetRadius(0.6f);  // inside its own capsule
  Frames(1);
  mover_->Move({0, -0.2f, 0});
  mover_->Move({0.1f, 0, 0});
  EXPECT_NEAR(mover_->velocity().x, 0.1f / static_cast<float>(host().clock().deltaTime), 1e-3f);
  EXPECT_NEAR(Where().x, 0.1f, 1e-4f);
  // Rays see the capsule where it now is.
  RayHit hit;
  ASSERT_TRUE(Physics::Ray({0.1f, 5, 0}, {0, -1, 0}, hit, 10, LayerMask::All, false));
  EXPECT_TRUE(hit.collider == mover_ || hit.collider->node().name == "flesh");
}

TEST_F(Movers, ADisabledMoverDoesNotMoveAndSaysSo) {
  mover_->SetEnabled(false);
  EXPECT_EQ(mover_->Move({1, 0, 0}), CollidedNone);
  EXPECT_EQ(Where(), (Vec3{0, 1.1f, 0}));
  EXPECT_TRUE(log_.Contains("not active"));
}
