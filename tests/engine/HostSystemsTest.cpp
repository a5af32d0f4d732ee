#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavStatic.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// A 20 x 20 floor (top at y = 0) marked as navigation geometry.
void Ground(Scene& scene) {
  Node* ground = scene.CreateNode("ground");
  ground->transform.SetLocalPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  ground->AddComponent<NavStatic>();
}

// Where a walking agent stands each time a tween updates, over ten frames. `tweenFirst` says which of
// the two is set going first, so which of their systems the host is asked for first.
std::vector<float> AgentAsTheTweenSeesIt(bool tweenFirst) {
  Engine host;
  Ground(host.ActiveScene());
  NavAgent* agent = nullptr;
  std::vector<float> seen;
  float value = 0;
  auto startTween = [&] {
    Tween::To<float>([&] { return value; },
                     [&](float v) {
                       value = v;
                       if (agent) seen.push_back(agent->node().transform.position().x);
                     },
                     1.0f, 10.0f);
  };
  auto startAgent = [&] {
    EXPECT_TRUE(Navigation::Bake());
    Node* n = host.CreateNode("agent");
    n->transform.SetLocalPosition({-5, 0, 0});
    agent = n->AddComponent<NavAgent>();
    EXPECT_TRUE(agent->GoTo({5, 0, 0}));
  };
  if (tweenFirst) {
    startTween();
    startAgent();
  } else {
    startAgent();
    startTween();
  }
  host.RunFrames(10);
  return seen;
}

TEST(HostSystems, RunInTheirOwnOrderWhicheverTheGameUsesFirst) {
  LogCapture quiet;
  const std::vector<float> tweenFirst = AgentAsTheTweenSeesIt(true);
  const std::vector<float> agentFirst = AgentAsTheTweenSeesIt(false);
  ASSERT_GE(tweenFirst.size(), 5u);
  EXPECT_EQ(tweenFirst, agentFirst);
  // Tweens run before agents step: the first update sees the agent where it was placed, the next ones
  // see it walk.
  EXPECT_NEAR(tweenFirst[0], -5.0f, 1e-4f);
  EXPECT_GT(tweenFirst.back(), tweenFirst[0]);
}

// A system that runs before the ones made on demand below.
struct EarlySystem : EngineSystem {
  explicit EarlySystem(Engine&) {}
  int SystemOrder() const override { return -5000; }
};

// Counts its start-of-frame calls; its first one makes a system that runs before it.
struct LateSystem : EngineSystem {
  explicit LateSystem(Engine& h) : host(h) {}
  int SystemOrder() const override { return 5000; }
  void PreFrame() override {
    ++calls;
    host.System<EarlySystem>();
  }
  Engine& host;
  int calls = 0;
};

TEST(HostSystems, ASystemMadeDuringAPhaseLeavesTheOthersToRunOnceEach) {
  Engine host;
  LateSystem& late = host.System<LateSystem>();
  host.RunFrames(3);
  EXPECT_EQ(late.calls, 3);
}

// Notes what navigation looks like when its scene wakes, and brings in an agent at its first frame.
class NavigationWitness : public Component {
  ENGINE_COMPONENT(NavigationWitness)
 public:
  bool sawMesh = false;
  uint32_t generation = 0;
  NavAgent* lateAgent = nullptr;

  void OnCreate() override {
    // Looks without asking for it: a look-up here must not be what builds or bakes it.
    if (NavigationSystem* nav = Engine::Current().FindSystem<NavigationSystem>()) {
      sawMesh = nav->hasMesh();
      generation = nav->generation();
    }
  }
  void OnFirstFrame() override {
    Node* n = Engine::Current().CreateNode("late agent");
    n->transform.SetLocalPosition({3, 0.3f, 3});
    lateAgent = n->AddComponent<NavAgent>();
  }
};

TEST(HostSystems, AScenesNavigationIsBakedAsTheSceneLoadsNotInsideAHook) {
  SceneRegistry::Register("HostSystemsBakeScene", [](Scene& s) {
    Ground(s);
    s.CreateNode("witness")->AddComponent<NavigationWitness>();
  });
  LogCapture quiet;
  Engine host;
  ASSERT_TRUE(host.LoadScene("HostSystemsBakeScene"));
  host.RunFrames(3);
  auto* witness = host.FindNode("witness")->GetComponent<NavigationWitness>();
  EXPECT_TRUE(witness->sawMesh) << "the mesh is there before the scene's first hook runs";
  NavigationSystem* nav = host.FindSystem<NavigationSystem>();
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->generation(), witness->generation) << "no hook baked it again";
  ASSERT_NE(witness->lateAgent, nullptr);
  EXPECT_TRUE(witness->lateAgent->isOnNavMesh());
}

}  // namespace
