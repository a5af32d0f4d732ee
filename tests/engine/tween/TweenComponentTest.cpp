/*
 * Checks the components that hold tween settings on a node, TweenAnimation and TweenPath. The
 * tests fill in the fields on a template or an inactive node, because waking the node is what
 * creates the tween from them. After that the tween follows the node's active state, the
 * component's Play and Kill, or the static Tween calls by node.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenSystem.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class TweenComponents : public EngineTest {
 protected:
  // A wheel that spins 360 degrees about x every second, as placed on a jeep template.
  Node* WheelTemplate() {
    // Nodes in the asset scene are not run, so the spin starts on instantiated copies and not
    // here.
    Node* t = host().AssetScene().CreateNode("Tire");
    auto* spin = t->AddComponent<TweenAnimation>();
    spin->kind = TweenAnimation::Kind::LocalRotate;
    // In this mode 360 means a full turn to add. Read as a target orientation it would equal the
    // start.
    spin->rotateMode = RotateMode::LocalAxisAdd;
    spin->endValue = {360, 0, 0};
    spin->duration = 1;
    spin->ease = Ease::Linear;
    spin->loops = -1;
    return t;
  }
};

}  // namespace

TEST_F(TweenComponents, ACopiedAnimationPlaysOnEnableAndPausesWhileDisabled) {
  Node* tmpl = WheelTemplate();
  Seconds(0.5);
  EXPECT_EQ(tmpl->transform.localRotation(), Quat::Identity()) << "templates never run";

  Node* a = host().Instantiate(*tmpl);
  Node* b = host().Instantiate(*tmpl);
  auto* spinA = a->GetComponent<TweenAnimation>();
  EXPECT_TRUE(spinA->tween().IsPlaying());
  Seconds(0.25);
  EXPECT_EQ(a->transform.localRotation(), Quat::Euler(90, 0, 0));
  EXPECT_EQ(b->transform.localRotation(), Quat::Euler(90, 0, 0));

  a->SetActive(false);
  EXPECT_FALSE(spinA->tween().IsPlaying());
  // The paused copy holds at 90 degrees while the other goes on to 180. The next quarter second
  // adds 90 to both, giving 180 and 270.
  Seconds(0.25);
  a->SetActive(true);
  Seconds(0.25);
  EXPECT_EQ(a->transform.localRotation(), Quat::Euler(180, 0, 0)) << "resumed where it was paused";
  EXPECT_EQ(b->transform.localRotation(), Quat::Euler(270, 0, 0)) << "the other copy kept its own tween";

  // The per-node controls reach component tweens too; killing by method name stops one for good.
  EXPECT_EQ(Tween::Pause(b), 1);
  EXPECT_EQ(a->CallMethod("Kill"), 1);
  // One tween is now paused and the other killed, so neither rotation may move in this time.
  Seconds(0.25);
  EXPECT_FALSE(spinA->tween().IsActive());
  EXPECT_EQ(a->transform.localRotation(), Quat::Euler(180, 0, 0));
  EXPECT_EQ(b->transform.localRotation(), Quat::Euler(270, 0, 0));
}

TEST_F(TweenComponents, WithoutAutoPlayTheTweenWaitsForPlayAndLosingTheComponentKillsIt) {
  Node* button = Make("GrenadeButton");
  button->SetActive(false);  // set up as a scene would, before it wakes
  auto* pulse = button->AddComponent<TweenAnimation>();
  pulse->kind = TweenAnimation::Kind::Scale;
  pulse->endValue = {1.5f, 1.5f, 1.5f};
  pulse->duration = 0.5f;
  pulse->ease = Ease::Linear;
  pulse->loops = -1;
  pulse->loopType = LoopType::Yoyo;
  pulse->autoPlay = false;
  button->SetActive(true);
  // Without autoPlay the tween is still created on waking, but it holds its start until Play.
  Seconds(1);
  EXPECT_EQ(button->transform.localScale(), Vec3::One());
  EXPECT_TRUE(pulse->tween().IsActive());
  pulse->Play();
  // This is one and a half loops of 0.5 s: up to 1.5, then halfway back to 1, which is 1.25.
  Seconds(0.75);
  EXPECT_NEAR(button->transform.localScale().x, 1.25f, 1e-4f) << "on its way back";
  pulse->Kill();
  pulse->Play();  // a killed animation is made again from its settings
  EXPECT_TRUE(pulse->tween().IsPlaying());

  // Keeps a handle of its own, since the component must not be used after it is destroyed.
  Tween handle = pulse->tween();
  host().DestroyNow(pulse);
  EXPECT_FALSE(handle.IsActive());
  Seconds(0.5);
  EXPECT_EQ(host().System<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenComponents, APlacedPathDrivesItsNodeUntilKilled) {
  Node* jeep = Make("Jeep");
  jeep->SetActive(false);
  auto* path = jeep->AddComponent<TweenPath>();
  path->wayPoints = {{10, 0, 0}, {10, 0, 10}};
  path->pathType = PathType::Linear;
  path->duration = 20;
  path->ease = Ease::Linear;
  std::vector<int> reached;
  path->onWaypointChange = [&](int i) { reached.push_back(i); };
  jeep->SetActive(true);
  Seconds(5.5);
  // The path is 20 m long and takes 20 s, so the jeep covers one metre a second.
  EXPECT_NEAR(jeep->transform.position().x, 5.5f, 1e-3f);
  // No look-ahead is set above, so a placed path turns its node along the way by default.
  EXPECT_NEAR(Vec3::Angle(jeep->transform.forward(), Vec3::Right()), 0, 0.5f);
  Seconds(5);
  // At 10.5 s the corner at 10 m has been passed and the end at 20 m has not.
  EXPECT_EQ(reached, (std::vector<int>{0, 1}));
  path->Kill();
  Vec3 stopped = jeep->transform.position();
  Seconds(2);
  EXPECT_EQ(jeep->transform.position(), stopped);
}
