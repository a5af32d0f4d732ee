/*
 * Makes a component destroy its own node inside a hook and then throw, once for each hook in a
 * table, and checks that the engine still reports the throw by type name. Each case builds an
 * inactive node, adds what the hook needs, puts a Wrecker on it and then triggers the hook. A
 * Bystander on another node shows that the frame loop survives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/rendering/Camera.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

// In the one hook it is told to, destroys its own node and then throws. Nothing of it may be read once
// it is gone, yet the report of the throw must still name it.
class Wrecker : public Component {
  ENGINE_COMPONENT(Wrecker)
 public:
  // Names the single hook that wrecks; the others return at once. It must be set while the node is
  // inactive, or OnCreate would run before it is known.
  std::string hook;
  void OnCreate() override { Wreck("OnCreate"); }
  void OnEnable() override { Wreck("OnEnable"); }
  void OnFirstFrame() override { Wreck("OnFirstFrame"); }
  void OnFixedStep() override { Wreck("OnFixedStep"); }
  void OnFrame() override { Wreck("OnFrame"); }
  void OnLateFrame() override { Wreck("OnLateFrame"); }
  void OnDisable() override { Wreck("OnDisable"); }
  void OnTriggerBegin(Collider&) override { Wreck("OnTriggerBegin"); }
  void OnIKPass(int) override { Wreck("OnIKPass"); }
  void OnImageEffect(RenderTexture&, RenderTexture&) override { Wreck("OnImageEffect"); }

 private:
  void Wreck(std::string_view now) {
    if (hook != now) return;
    Engine& host = Engine::Current();
    // Taken into a local before the destroy, because no member may be touched after it.
    Node* own = &node();
    host.DestroyNow(own);  // `this` is gone from here on
    throw std::runtime_error("wrecked");
  }
};

class Bystander : public Component {
  ENGINE_COMPONENT(Bystander)
 public:
  int frames = 0;
  void OnFrame() override { ++frames; }
};

class HookReports : public physics_test::PhysicsTest {};

struct WreckCase {
  const char* hook;
  // Builds what the hook needs on `node` (inactive until the case switches it on).
  std::function<void(Node& node)> setUp;
  // Makes the hook run.
  std::function<void(Node& node)> trigger;
};

void Nothing(Node&) {}
void SwitchOn(Node& n) { n.SetActive(true); }

}  // namespace

TEST_F(HookReports, AHookThatDestroysItsOwnNodeAndThrowsIsReportedByTypeName) {
  auto ikController = std::make_shared<AnimatorController>();
  ikController->AddLayer("Base").AddState("Aim");
  const WreckCase cases[] = {
      {"OnCreate", Nothing, SwitchOn},
      {"OnEnable", Nothing, SwitchOn},
      {"OnFirstFrame", Nothing, SwitchOn},
      {"OnFixedStep", Nothing, SwitchOn},
      {"OnFrame", Nothing, SwitchOn},
      {"OnLateFrame", Nothing, SwitchOn},
      {"OnDisable", Nothing, [](Node& n) {
         n.SetActive(true);
         Engine::Current().RunFrames(1);
         n.SetActive(false);
       }},
      {"OnTriggerBegin",
       [this](Node& n) {
         n.AddComponent<BoxCollider>()->SetTrigger(true);
         // A kinematic ball at the origin, set to overlap the trigger box once the node is
         // switched on. It is a node of its own and does not go away with the wreck.
         SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.5f);
         ball->node().AddComponent<RigidBody>()->SetKinematic(true);
       },
       SwitchOn},
      {"OnIKPass", [&](Node& n) { n.AddComponent<Animator>()->runtimeAnimatorController = ikController; }, SwitchOn},
      {"OnImageEffect", [](Node& n) { n.AddComponent<Camera>(); }, SwitchOn},
  };
  for (const WreckCase& c : cases) {
    SCOPED_TRACE(c.hook);
    log_.Clear();
    Node* node = Make("wreck");
    // Has to come before the components are added, so that no hook runs while the case is still
    // being built.
    node->SetActive(false);
    c.setUp(*node);
    node->AddComponent<Wrecker>()->hook = c.hook;
    // Turns empty when the node is destroyed, while the raw pointer would dangle after the
    // trigger.
    Ref<Node> ref(node);
    auto* bystander = Make("bystander")->AddComponent<Bystander>();
    c.trigger(*node);
    // Switching on only prepares the hooks tied to frames, physics and drawing; these frames give
    // them their turn.
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(log_.Contains(std::string("Wrecker.") + c.hook + ": wrecked")) << "the report names the component";
    EXPECT_GE(bystander->frames, 1) << "the loop carries on";
    host().DestroyNow(&bystander->node());
    // Only the trigger case leaves a ball behind, and it would otherwise stay in the scene for the
    // cases after it.
    if (Node* ball = host().FindNode("ball")) host().DestroyNow(ball);
  }
}
