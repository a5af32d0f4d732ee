#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;
using Lines = std::vector<std::string>;

namespace {

// A trigger box (2 m) at the origin and a kinematic ball (radius 0.5) that the test moves along x.
class Triggers : public PhysicsTest {
 protected:
  void SetUp() override {
    zone_ = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone_->SetTrigger(true);
    Record(&zone_->node(), "zone");
    ball_ = Sphere("ball", {-3, 0, 0}, 0.5f);
    ball_->node().AddComponent<RigidBody>()->SetKinematic(true);
    Record(&ball_->node(), "ball");
  }
  // Puts the ball at x and runs one physics step.
  Lines StepAt(float x) {
    ball_->node().transform.SetLocalPosition({x, 0, 0});
    Frames(1);
    return Take();
  }
  BoxCollider* zone_ = nullptr;
  SphereCollider* ball_ = nullptr;
};

}  // namespace

TEST_F(Triggers, BeginStayAndEndFollowTheOverlapStepByStep) {
  struct Step {
    float x;
    Lines expected;
  };
  const Step steps[] = {
      {-3, {}},
      {-1.2f, {"zone:begin:ball", "ball:begin:zone"}},
      {0, {"zone:stay:ball", "ball:stay:zone"}},
      {1.2f, {"zone:stay:ball", "ball:stay:zone"}},
      {2, {"zone:end:ball", "ball:end:zone"}},
      {3, {}},
      {0, {"zone:begin:ball", "ball:begin:zone"}},
  };
  for (const Step& s : steps) EXPECT_EQ(StepAt(s.x), s.expected) << "ball at x " << s.x;
}

// Taking a collider away never calls back inside the call that did it: the ends come after the next
// step, to each side whose node is active then.
TEST_F(Triggers, AColliderTakenAwayWhileInsideEndsItsPairAfterTheNextStep) {
  struct Case {
    const char* what;
    std::function<void()> takeAway, bringBack;
    Lines ends;
  };
  const Case cases[] = {
      {"collider disabled", [&] { ball_->SetEnabled(false); }, [&] { ball_->SetEnabled(true); },
       {"zone:end:ball", "ball:end:zone"}},
      // The switched-off side hears nothing.
      {"node switched off", [&] { ball_->node().SetActive(false); }, [&] { ball_->node().SetActive(true); },
       {"zone:end:ball"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepAt(3);
    StepAt(0);
    c.takeAway();
    EXPECT_EQ(Take(), Lines{}) << "nothing inside the call";
    EXPECT_EQ(StepAt(0), c.ends);
    EXPECT_EQ(StepAt(0.1f), Lines{});
    c.bringBack();
    EXPECT_EQ(StepAt(0), (Lines{"zone:begin:ball", "ball:begin:zone"}));
  }
}

// The same from inside a callback: the zone's begin switches the ball off, and hears the end only
// after the following step.
TEST_F(Triggers, AColliderSwitchedOffByACallbackEndsItsPairAfterTheNextStep) {
  auto* zone = zone_->node().GetComponent<physics_test::Recorder>();
  zone->onBegin = [this](Collider&) { ball_->node().SetActive(false); };
  EXPECT_EQ(StepAt(0), Lines{"zone:begin:ball"});
  EXPECT_EQ(StepAt(0), Lines{"zone:end:ball"});
  EXPECT_EQ(world().pairCount(), 0u);
}

// A collider destroyed while inside is gone before the next step: its pairs end without a callback,
// and nothing is left behind.
TEST_F(Triggers, AColliderDestroyedWhileInsideEndsItsPairsQuietly) {
  StepAt(0);
  Destroy(&ball_->node());
  Frames(1);  // destroyed at the end of the frame
  EXPECT_EQ(Take(), (Lines{"zone:stay:ball", "ball:stay:zone"}));
  Frames(2);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(world().pairCount(), 0u);
}

TEST_F(Triggers, ACallbackThatDestroysTheOtherColliderIsSafe) {
  auto* zone = zone_->node().GetComponent<physics_test::Recorder>();
  zone->onBegin = [this](Collider& other) { host().DestroyNow(&other.node()); };
  EXPECT_EQ(StepAt(0), Lines{"zone:begin:ball"});
  Frames(1);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(world().colliderCount(), 1u);
  EXPECT_EQ(world().pairCount(), 0u);
}

TEST_F(Triggers, StaticGeometryNeverTriggersButMoversAndBodiesDo) {
  Box("crate", {0, 0, 0.8f}, {0.4f, 0.4f, 0.4f});  // static, inside the zone: no events
  Node* walker = Place("walker", {5, 0, 0});
  walker->AddComponent<CapsuleMover>();
  Record(walker, "walker");
  EXPECT_EQ(StepAt(-3), Lines{});
  walker->GetComponent<CapsuleMover>()->Move({-5, 0, 0});
  EXPECT_EQ(StepAt(-3), (Lines{"zone:begin:walker", "walker:begin:zone"}));
}

TEST_F(Triggers, LayerMatrixAndIgnoredPairsKeepTriggersQuiet) {
  ball_->node().layer = 3;
  zone_->node().layer = 4;
  Physics::SetLayerCollision(3, 4, false);
  EXPECT_FALSE(Physics::LayerCollision(4, 3));
  EXPECT_EQ(StepAt(0), Lines{});
  Physics::SetLayerCollision(3, 4, true);
  EXPECT_EQ(StepAt(0), (Lines{"zone:begin:ball", "ball:begin:zone"}));
  Physics::IgnoreCollision(zone_, ball_);
  EXPECT_TRUE(Physics::IsIgnoringCollision(ball_, zone_));
  EXPECT_EQ(StepAt(0), (Lines{"zone:end:ball", "ball:end:zone"}));
  EXPECT_EQ(StepAt(0), Lines{});
  // Taking back another ignored pair leaves this one ignored; taking this one back lets it meet again.
  Collider* crateBox = Box("crate", {0, 5, 0}, {0.4f, 0.4f, 0.4f});
  Physics::IgnoreCollision(crateBox, ball_);
  Physics::IgnoreCollision(crateBox, ball_, false);
  EXPECT_TRUE(Physics::IsIgnoringCollision(ball_, zone_));
  EXPECT_EQ(StepAt(0), Lines{});
  Physics::IgnoreCollision(ball_, zone_, false);
  EXPECT_FALSE(Physics::IsIgnoringCollision(zone_, ball_));
  EXPECT_EQ(StepAt(0), (Lines{"zone:begin:ball", "ball:begin:zone"}));
}

TEST_F(Triggers, EventsReachTheRigidBodysNodeForChildColliders) {
  Node* body = Place("body", {-3, 3, 0});
  body->AddComponent<RigidBody>()->SetKinematic(true);
  Record(body, "body");
  Node* hand = Make("hand", body);
  hand->AddComponent<SphereCollider>()->SetRadius(0.3f);
  Record(hand, "hand");
  body->transform.SetLocalPosition({0, 0, 0});
  EXPECT_EQ(StepAt(-3),
            (Lines{"zone:begin:hand", "hand:begin:zone", "body:begin:zone"}));
}

TEST(ContactEvents, AFallingBallReportsOneContactBeginWithItsNormal) {
  auto host = std::make_unique<Engine>(physics_test::OneStepPerFrame());
  std::vector<std::string> journal;
  Node* ground = host->CreateNode("ground");
  ground->transform.SetLocalPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  auto* groundLog = ground->AddComponent<physics_test::Recorder>();
  groundLog->journal = &journal;
  groundLog->label = "ground";
  Node* ball = host->CreateNode("ball");
  ball->transform.SetLocalPosition({0, 2, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<RigidBody>();
  auto* ballLog = ball->AddComponent<physics_test::Recorder>();
  ballLog->journal = &journal;
  ballLog->label = "ball";
  host->RunFrames(120);
  EXPECT_EQ(journal, (std::vector<std::string>{"ground:contact:ball", "ball:contact:ground"}));
  ASSERT_EQ(ballLog->contacts.size(), 1u);
  const Contact& c = ballLog->contacts[0];
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
  EXPECT_GT(c.relativeVelocity.y, 4.0f);  // the ground comes up at the ball
  EXPECT_GT(c.impulse.y, 0.0f);
  EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
  EXPECT_EQ(c.node, ground);
  EXPECT_NEAR(groundLog->contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(ball->transform.position().y, 0.5f, 0.02f);
}

// Boxes landing flat at once: each pair's points (four corners) are merged into one contact, whose
// impulse is the sum over them, and the ground hears of each box with the opposite impulse.
class ContactPoints : public PhysicsTest {};

TEST_F(ContactPoints, BoxesLandingFlatTogetherReportOneContactPerPairWithAllItsPoints) {
  physics_test::Recorder* groundLog = Record(&Box("ground", {0, -0.5f, 0}, {20, 1, 20})->node(), "ground");
  std::vector<physics_test::Recorder*> boxes;
  for (int i = 0; i < 3; ++i) {
    BoxCollider* box = Box("box" + std::to_string(i), {-4.0f + 4.0f * static_cast<float>(i), 1.5f, 0}, {1, 1, 1});
    box->node().AddComponent<RigidBody>()->SetMass(1.0f + static_cast<float>(i));
    boxes.push_back(Record(&box->node(), box->node().name));
  }
  Frames(60);
  ASSERT_EQ(groundLog->contacts.size(), 3u);
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(boxes[i]->contacts.size(), 1u);
    const Contact& c = boxes[i]->contacts[0];
    EXPECT_EQ(c.collider->node().name, "ground");
    EXPECT_GE(c.pointCount, 3);
    EXPECT_GT(c.impulse.y, 0.0f);
    const Contact* other = nullptr;
    for (const Contact& g : groundLog->contacts) {
      if (g.collider == c.thisCollider) other = &g;
    }
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->pointCount, c.pointCount);
    EXPECT_EQ(other->impulse.y, -c.impulse.y);
  }
  // The heavier box lands with the larger impulse.
  EXPECT_LT(boxes[0]->contacts[0].impulse.y, boxes[2]->contacts[0].impulse.y);
}
