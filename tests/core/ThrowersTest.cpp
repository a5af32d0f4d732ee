// The bottle thrower, the fruit and bomb thrower and the fruit's burst.
#include <gtest/gtest.h>

#include "core/MangoCtrl.h"
#include "core/MangoTrowerCTRL.h"
#include "core/ReuseBottle.h"
#include "core/ThrowBottles.h"
#include "core/mangoPieces.h"
#include "engine/Random.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;

// Stands in for the bomb of the enemies' side: it takes DestroyMango by name.
class StandInBomb : public engine::Component {
  ENGINE_COMPONENT(StandInBomb)
 public:
  // Static, so the last delay can still be read after the bomb copy that received it is gone; -1
  // means no call has come yet.
  static inline float lastDelay = -1;
  static void RegisterMethods(engine::MethodTable& m) { m.Add("DestroyMango", &StandInBomb::DestroyMango); }
  void DestroyMango(float delay) { lastDelay = delay; }
};

class Throwers : public testing_support::EngineTest {
 protected:
  // Builds a pool of inactive, kinematic bottles. Each bottle points back to the thrower so that
  // it can rejoin the pool when it lands. bottles_ keeps the creation order, so an index names the
  // same bottle however the thrower's own list changes.
  ThrowBottles* MakeThrower(int bottles) {
    engine::Node* n = Make("BottleThrower");
    n->transform.SetPosition({0, 1, 0});
    auto* thrower = n->AddComponent<ThrowBottles>();
    for (int i = 0; i < bottles; ++i) {
      engine::Node* b = Make("Bottle" + std::to_string(i));
      bottles_.push_back(b);
      b->SetActive(false);
      b->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
      auto* body = b->AddComponent<engine::RigidBody>();
      body->SetKinematic(true);
      b->AddComponent<ReuseBottle>()->bottlesList = thrower;
      thrower->bottles.emplace_back(body);
    }
    return thrower;
  }
  // Calls the contact handler directly with an empty contact, so a landing happens at a chosen
  // moment and not when physics brings the bottle down.
  void Land(int bottle) { bottles_[static_cast<size_t>(bottle)]->GetComponent<ReuseBottle>()->OnContactBegin(engine::Contact{}); }
  // Gives an empty string for an empty pool, since front() on an empty list is undefined.
  static std::string Next(ThrowBottles* thrower) {
    return thrower->bottles.empty() ? std::string() : thrower->bottles.front()->node().name;
  }
  /// A fruit thrower with a fruit template, a bomb template and a catch point 10 m ahead.
  MangoTrowerCTRL* MakeFruitThrower() {
    engine::Node* fruit = Make("Mango");
    fruit->SetActive(false);
    fruit->AddComponent<MangoCtrl>();
    engine::Node* bomb = Make("Bomb");
    bomb->SetActive(false);
    bomb->AddComponent<StandInBomb>();
    engine::Node* catchPoint = Make("CatchPoint");
    catchPoint->transform.SetPosition({0, 0, 10});
    auto* thrower = Make("Thrower")->AddComponent<MangoTrowerCTRL>();
    thrower->Mango = fruit;
    thrower->Bomb = bomb;
    thrower->CatchPoint = catchPoint;
    return thrower;
  }
  std::vector<engine::Node*> bottles_;
};

TEST_F(Throwers, BottlesLeaveOneASecondAndALandedBottleRejoinsTheEndOfThePool) {
  ThrowBottles* thrower = MakeThrower(3);
  // Throws fall at about 1, 2, 3 and 4 s, and the checks sit between them. Bottle0 leaves at 1 s
  // and lands at 1.5 s, behind Bottle1 and Bottle2. At 2.5 s Bottle2 is next, at 3.5 s Bottle0,
  // and at 4.5 s the pool is empty.
  Seconds(0.95);
  EXPECT_EQ(thrower->bottles.size(), 3u);
  Seconds(0.55);
  EXPECT_EQ(thrower->bottles.size(), 2u) << "the first at 1 s";
  EXPECT_TRUE(bottles_[0]->activeSelf());
  EXPECT_FALSE(bottles_[0]->GetComponent<engine::RigidBody>()->isKinematic());
  Land(0);  // lands while the others wait
  EXPECT_FALSE(bottles_[0]->activeSelf());
  EXPECT_EQ(thrower->bottles.back()->node().name, "Bottle0");
  Seconds(1);
  EXPECT_EQ(Next(thrower), "Bottle2");
  Seconds(1);
  EXPECT_EQ(Next(thrower), "Bottle0") << "thrown in turn";
  Seconds(1);
  EXPECT_TRUE(thrower->bottles.empty());
  EXPECT_TRUE(thrower->isDone);
  Seconds(3);
  EXPECT_FALSE(thrower->HasPendingCall("ThrowBottle")) << "nothing to throw";

  // The landing has to start the throwing again by itself, because no call is pending any more.
  // The checks at 0.95 s and 1.05 s bracket the one second wait.
  Land(1);  // a bottle that lands after the pool ran empty
  EXPECT_FALSE(thrower->isDone);
  Seconds(0.95);
  EXPECT_EQ(thrower->bottles.size(), 1u);
  Seconds(0.1);
  EXPECT_TRUE(thrower->bottles.empty()) << "thrown again a second after it landed";
}

TEST_F(Throwers, NoBottleIsEverPushedBackwards) {
  ThrowBottles* thrower = MakeThrower(1);
  EXPECT_FLOAT_EQ(thrower->MinForce(), 0) << "20 - 300 / 2 is held at 0";
  EXPECT_FLOAT_EQ(thrower->MaxForce(), 320);
  engine::RigidBody* bottle = thrower->bottles.front().Get();
  // A fixed seed gives the same 60 forces on every run.
  engine::Random::Seed(1);
  int forward = 0;
  for (int i = 0; i < 60; ++i) {
    // A throw takes the bottle out of the pool and makes it dynamic, so each round puts it back,
    // clears its speed and, at the end, makes it kinematic again.
    thrower->bottles = {bottle};
    bottle->SetVelocity({});
    thrower->ThrowBottle();
    Frames(2);
    EXPECT_GE(bottle->velocity().z, 0) << "throw " << i;
    forward += bottle->velocity().z > 0;
    bottle->SetKinematic(true);
  }
  // A force of 0 is allowed, so a few throws may leave the bottle without forward speed.
  EXPECT_GT(forward, 50);
}

TEST_F(Throwers, TheFruitThrowerLobsMostlyFruitAndEveryCopyAndItsSpinGoWhenItsFlightEnds) {
  MangoTrowerCTRL* thrower = MakeFruitThrower();
  thrower->SpawnDuration = 0.5f;
  thrower->FlightDuration = 1.5f;
  engine::Random::Seed(9);

  // The first throw comes at 2 s and its flight lasts 1.5 s, so the copy should go at about 3.5 s.
  // The steps reach 2.04 s just after the throw, 2.79 s in mid-flight and 3.59 s after the
  // landing.
  Seconds(1.99);
  EXPECT_EQ(thrower->throws(), 0) << "the first after 2 s";
  Seconds(0.05);
  ASSERT_EQ(thrower->throws(), 1);
  engine::Node* first = nullptr;
  for (size_t i = 0; i < scene().rootCount(); ++i) {
    if (scene().root(i)->name.find("(copy)") != std::string::npos) first = scene().root(i);
  }
  ASSERT_TRUE(first);
  // The reference turns false once the node is destroyed, where the raw pointer would dangle.
  engine::Ref<engine::Node> firstRef(first);
  EXPECT_EQ(engine::Tween::Count(first), 2) << "the jump and the spin";
  Seconds(0.75);
  EXPECT_LT(Vec3::Distance(first->transform.position(), {0, 0, 5}), 5.0f);
  Seconds(0.8);
  EXPECT_FALSE(firstRef) << "gone once it has landed";

  Seconds(300);
  const int throws = thrower->throws();
  // One throw each 0.5 s makes about 600 in 300 s; the bound leaves room for frame rounding.
  EXPECT_GT(throws, 550);
  int live = 0;
  for (size_t i = 0; i < scene().rootCount(); ++i) {
    const std::string& name = scene().root(i)->name;
    live += name == "Mango (copy)" || name == "Bomb (copy)";
  }
  // A flight of 1.5 s with a throw each 0.5 s keeps about three copies in the air, and the fourth
  // allows for one at the changeover.
  EXPECT_LE(live, 4) << "only the copies still in the air";
  // The flight of 1.5 s less 0.5 s gives the delay of 1.0 s.
  EXPECT_FLOAT_EQ(StandInBomb::lastDelay, 1.0f) << "the bomb goes half a second before landing";
}

TEST_F(Throwers, AboutThirteenThrowsInTwentyAreFruit) {
  MangoTrowerCTRL* thrower = MakeFruitThrower();
  engine::Random::Seed(21);
  int fruits = 0;
  constexpr int kThrows = 2000;
  for (int i = 0; i < kThrows; ++i) {
    // Throwing directly lets no time pass, so the copy must be destroyed by hand before the next
    // throw, or the search would find it again. The loop stops right after that, because
    // destroying a root changes the list it walks.
    thrower->throwMango();
    for (size_t r = 0; r < scene().rootCount(); ++r) {
      engine::Node* n = scene().root(r);
      if (n->name == "Mango (copy)" || n->name == "Bomb (copy)") {
        fruits += n->name == "Mango (copy)";
        host().DestroyNow(n);
        break;
      }
    }
  }
  // 65 % of 2000 throws is 1300, with 80 either way allowed.
  EXPECT_NEAR(fruits, kThrows * 0.65, kThrows * 0.04);
}

TEST_F(Throwers, TheBurstPushesEveryPieceWithABodyWhenItIsSwitchedOn) {
  engine::Node* burst = Make("MangoBurst");
  // Kept off while the list is filled, since the push happens when the burst is switched on.
  burst->SetActive(false);
  auto* pieces = burst->AddComponent<mangoPieces>();
  for (int i = 0; i < 3; ++i) {
    engine::Node* p = Make("Piece" + std::to_string(i), burst);
    p->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
    p->AddComponent<engine::RigidBody>()->SetKinematic(true);
    // Without gravity, falling cannot account for the speed checked below.
    p->GetComponent<engine::RigidBody>()->SetUseGravity(false);
    pieces->pieces.emplace_back(p);
  }
  // A piece without a body must be passed over without upsetting the others.
  pieces->pieces.emplace_back(Make("NoBody", burst));
  burst->SetActive(true);
  Seconds(0.1);
  for (int i = 0; i < 3; ++i) {
    auto* body = burst->Find("Piece" + std::to_string(i))->GetComponent<engine::RigidBody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(body->velocity().Magnitude(), 0) << i;
  }
}

}  // namespace
