#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavStatic.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// A 30 x 30 floor (top at y = 0) marked as navigation geometry, in `scene`.
Node* Ground(Scene& scene, float size = 30) {
  Node* ground = scene.CreateNode("ground");
  ground->transform.SetLocalPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({size, 1, size});
  ground->AddComponent<NavStatic>();
  return ground;
}

class Navigating : public EngineTest {
 protected:
  NavigationSystem& nav() { return host().System<NavigationSystem>(); }

  // A walkable box whose top is at y = 0.
  Node* Floor(const std::string& name, Vec3 centre, Vec3 size) {
    Node* n = Make(name);
    n->transform.SetLocalPosition(centre - Vec3{0, size.y / 2, 0});
    n->AddComponent<BoxCollider>()->SetSize(size);
    n->AddComponent<NavStatic>();
    return n;
  }
  // A block standing on the floor, marked by its collider's own flag.
  Node* Block(const std::string& name, Vec3 at, Vec3 size) {
    Node* n = Make(name);
    n->transform.SetLocalPosition(at + Vec3{0, size.y / 2, 0});
    auto* box = n->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->navigationStatic = true;
    return n;
  }
  NavAgent* Agent(Vec3 at) {
    Node* n = Make("agent");
    n->transform.SetLocalPosition(at);
    return n->AddComponent<NavAgent>();
  }
  // A 30 x 30 floor with a 4 x 4 block in the middle.
  void BuildYard() {
    Floor("ground", {0, 0, 0}, {30, 1, 30});
    Block("crate", {0, 0, 0}, {4, 2, 4});
    ASSERT_TRUE(Navigation::Bake());
  }
  // Two floors with a 2 m gap between them, joined by a link across the gap.
  Node* BuildGap() {
    Floor("west", {-5.5f, 0, 0}, {9, 1, 8});
    Floor("east", {5.5f, 0, 0}, {9, 1, 8});
    Node* gap = Make("Gap");
    auto* link = gap->AddComponent<OffMeshLink>();
    link->localStart = {-1.6f, 0, 0};
    link->localEnd = {1.6f, 0, 0};
    EXPECT_TRUE(Navigation::Bake());
    return gap;
  }
};

}  // namespace

TEST_F(Navigating, AnAgentWalksAroundABoxToItsDestination) {
  BuildYard();
  NavAgent* agent = Agent({-8, 0, 0});
  agent->stoppingDistance = 0.5f;
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->GoTo({8, 0, 0}));
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 16.0f);  // longer than the straight line
  float closestToCrate = Infinity;
  bool done = RunUntil(
      [&] {
        Vec3 p = agent->node().transform.position();
        closestToCrate = std::min(closestToCrate, std::max(std::fabs(p.x), std::fabs(p.z)));
        return agent->remainingDistance() <= agent->stoppingDistance;
      },
      15.0);
  ASSERT_TRUE(done);
  EXPECT_GT(closestToCrate, 2.0f);  // it never walked through the crate
  Seconds(1);  // braking brings it to rest within the stopping distance
  Vec3 p = agent->node().transform.position();
  EXPECT_LE(Vec3::Distance(p, {8, 0, 0}), 0.5f + 0.05f);
  EXPECT_NEAR(p.y, 0.0f, 0.15f);
  EXPECT_LT(agent->velocity().Magnitude(), 0.05f);
}

TEST_F(Navigating, AnAgentOnAnOffMeshLinkWaitsUntilTheLinkIsFinished) {
  Node* gap = BuildGap();
  EXPECT_EQ(nav().linkCount(), 1);
  NavAgent* agent = Agent({-6, 0, 0});
  ASSERT_TRUE(agent->GoTo({6, 0, 0}));
  ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }, 10.0));
  NavLinkData link = agent->currentLink();
  EXPECT_TRUE(link.valid);
  EXPECT_EQ(link.owner, gap);
  // The ends as baked: snapped onto the mesh (kept an agent radius from the floor's edge).
  EXPECT_NEAR(link.start.x, -1.6f, 0.25f);
  EXPECT_NEAR(link.end.x, 1.6f, 0.25f);
  EXPECT_GT(link.end.x, 1.5f);
  Vec3 waiting = agent->node().transform.position();
  EXPECT_NEAR(waiting.x, link.start.x, 1e-4f);

  Seconds(2);
  EXPECT_TRUE(agent->isOnOffMeshLink());
  EXPECT_EQ(agent->node().transform.position(), waiting);
  // The game moves the node along the link itself; the agent leaves it alone.
  agent->node().transform.SetPosition({0, 1, 0});
  Frames(3);
  EXPECT_EQ(agent->node().transform.position(), (Vec3{0, 1, 0}));

  agent->FinishLink();
  EXPECT_FALSE(agent->isOnOffMeshLink());
  EXPECT_NEAR(agent->node().transform.position().x, link.end.x, 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.05f; }, 10.0));
  EXPECT_NEAR(agent->node().transform.position().x, 6.0f, 0.1f);
}

// The link's owner is a handle: an agent kept waiting while the link's node is destroyed reads it as
// absent, and can still finish the crossing it was given.
TEST_F(Navigating, ALinkDestroyedUnderAWaitingAgentReadsAsAbsent) {
  Node* gap = BuildGap();
  NavAgent* agent = Agent({-6, 0, 0});
  ASSERT_TRUE(agent->GoTo({6, 0, 0}));
  ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }, 10.0));
  const float end = agent->currentLink().end.x;
  Destroy(gap);
  Frames(2);
  ASSERT_TRUE(agent->isOnOffMeshLink());
  EXPECT_TRUE(agent->currentLink().owner == nullptr);
  agent->FinishLink();
  EXPECT_NEAR(agent->node().transform.position().x, end, 1e-4f);
}

TEST_F(Navigating, FinishLinkOnADisabledAgentDoesNothing) {
  BuildGap();
  NavAgent* agent = Agent({-6, 0, 0});
  agent->GoTo({6, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }, 10.0));
  agent->SetEnabled(false);
  Vec3 before = agent->node().transform.position();
  agent->FinishLink();
  EXPECT_EQ(agent->node().transform.position(), before);
  EXPECT_FALSE(agent->isOnOffMeshLink());
  EXPECT_FALSE(agent->GoTo({6, 0, 0}));
  EXPECT_TRUE(log_.Contains("GoTo can only be called on an active agent"));
}

TEST_F(Navigating, ADestinationSetOnALinkIsPlannedOnceTheLinkIsDone) {
  BuildGap();
  NavAgent* agent = Agent({-6, 0, 0});
  agent->GoTo({6, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }, 10.0));
  ASSERT_TRUE(agent->GoTo({4, 0, 3}));
  EXPECT_TRUE(agent->pathPending());
  agent->FinishLink();
  EXPECT_FALSE(agent->pathPending());
  ASSERT_TRUE(RunUntil([&] { return agent->hasPath() && agent->remainingDistance() < 0.05f; }, 10.0));
  EXPECT_NEAR(agent->node().transform.position().z, 3.0f, 0.1f);
}

TEST_F(Navigating, SamplePositionAndCalculatePathAnswerFromTheMesh) {
  BuildYard();
  Floor("island", {40, 0, 0}, {6, 1, 6});
  ASSERT_TRUE(Navigation::Bake());
  NavHit hit;
  ASSERT_TRUE(Navigation::SamplePosition({5, 3, 5}, 4.0f, hit));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
  EXPECT_NEAR(hit.distance, 3.0f, 0.15f);
  EXPECT_FALSE(Navigation::SamplePosition({5, 3, 5}, 1.0f, hit));
  EXPECT_FALSE(Navigation::SamplePosition({0, 1, 0}, 0.5f, hit));  // on the crate: no mesh near
  EXPECT_FALSE(Navigation::SamplePosition({100, 0, 100}, 5.0f, hit));

  NavPath path;
  ASSERT_TRUE(Navigation::CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GE(path.corners.size(), 3u);
  EXPECT_GT(path.Length(), 16.0f);
  ASSERT_TRUE(Navigation::CalculatePath({-8, 0, 0}, {40, 0, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  EXPECT_LT(path.corners.back().x, 15.0f);
  EXPECT_FALSE(Navigation::CalculatePath({-8, 0, 0}, {100, 0, 100}, path));
}

TEST_F(Navigating, StoppingWarpingAndClearingThePath) {
  BuildYard();
  NavAgent* agent = Agent({-8, 0, -8});
  agent->GoTo({8, 0, -8});
  Seconds(1);
  agent->SetStopped(true);
  Seconds(1);
  Vec3 held = agent->node().transform.position();
  Seconds(1);
  EXPECT_EQ(agent->node().transform.position(), held);
  EXPECT_TRUE(agent->hasPath());
  agent->SetStopped(false);
  Seconds(1);
  EXPECT_GT(agent->node().transform.position().x, held.x + 1.0f);
  EXPECT_NEAR(agent->node().transform.eulerAngles().y, 90.0f, 1.0f);  // facing where it walks

  ASSERT_TRUE(agent->Teleport({6, 0, 8}));  // keeps its destination
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.05f; }, 10.0));
  EXPECT_NEAR(agent->node().transform.position().z, -8.0f, 0.1f);
  agent->ClearPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  EXPECT_FALSE(agent->GoTo({100, 0, 100}));  // no mesh there
  EXPECT_FALSE(agent->Warp({100, 0, 100}));
}

TEST_F(Navigating, AgentsFollowNodesMovedByTheGame) {
  BuildYard();
  NavAgent* agent = Agent({-8, 0, 8});
  agent->baseOffset = 0.5f;
  Frames(1);
  EXPECT_NEAR(agent->node().transform.position().y, 0.5f, 0.15f);
  agent->node().transform.SetPosition({8, 0.5f, 8});
  Frames(1);
  ASSERT_TRUE(agent->GoTo({8, 0, 4}));
  EXPECT_NEAR(agent->remainingDistance(), 4.0f, 0.2f);
}

TEST(NavigationBake, AScenesMeshIsBakedBeforeItsAgentsWake) {
  SceneRegistry::Register("NavigationBakeTestScene", [](Scene& s) {
    Ground(s, 20);
    Node* enemy = s.CreateNode("enemy");
    enemy->transform.SetLocalPosition({3, 0.3f, 3});
    enemy->AddComponent<NavAgent>();
    Node* inactive = s.CreateNode("inactive floor");
    inactive->transform.SetLocalPosition({50, -0.5f, 0});
    inactive->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    inactive->AddComponent<NavStatic>();
    inactive->SetActive(false);
  });
  Engine host;
  host.LoadSceneNow("NavigationBakeTestScene");
  auto& nav = host.System<NavigationSystem>();
  EXPECT_TRUE(nav.hasMesh());
  auto* agent = host.FindNode("enemy")->GetComponent<NavAgent>();
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->node().transform.position().y, 0.0f, 0.15f);
  NavHit hit;
  EXPECT_FALSE(nav.SamplePosition({50, 0, 0}, 2.0f, hit));  // switched-off geometry is not baked
}

TEST(NavigationBake, TheSameWalkGivesTheSamePositionsRunAfterRun) {
  auto walk = [] {
    Engine host;
    Ground(host.ActiveScene());
    Node* crate = host.CreateNode("crate");
    crate->transform.SetLocalPosition({0, 1, 0});
    crate->AddComponent<BoxCollider>()->SetSize({4, 2, 4});
    crate->GetComponent<BoxCollider>()->navigationStatic = true;
    Navigation::Bake();
    Node* n = host.CreateNode("agent");
    n->transform.SetLocalPosition({-8, 0, 0.3f});
    auto* agent = n->AddComponent<NavAgent>();
    agent->GoTo({8, 0, -0.2f});
    host.RunFrames(150);
    return n->transform.position();
  };
  Vec3 first = walk();
  Vec3 second = walk();
  EXPECT_EQ(first.x, second.x);
  EXPECT_EQ(first.z, second.z);
}

TEST_F(Navigating, ASmallRoofStaysWalkableWhenALargeSceneGetsCoarserCells) {
  // On a 100 m floor the cells grow to twice the default size; the 4 m roof of a block must still
  // be kept, as it is on a small floor with fine cells.
  for (float floor : {30.0f, 100.0f}) {
    SCOPED_TRACE(floor);
    Node* ground = Floor("ground", {0, 0, 0}, {floor, 1, floor});
    Node* block = Block("tower", {0, 0, 0}, {4, 2.5f, 4});
    ASSERT_TRUE(Navigation::Bake());
    NavHit roof;
    EXPECT_TRUE(Navigation::SamplePosition({0, 2.5f, 0}, 0.3f, roof));
    EXPECT_NEAR(roof.position.y, 2.5f, 0.2f);
    host().DestroyNow(ground);
    host().DestroyNow(block);
  }
}

namespace {

// A 30 x 30 floor split by a thin wall along z from -5 to 5 at x = 0; agents get round its ends.
// Horizontal distance: agents stand on the mesh, a little above or below the floor's top.
float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class Corridors : public Navigating {
 protected:
  void SetUp() override {
    Floor("ground", {0, 0, 0}, {30, 1, 30});
    Block("wall", {0, 0, 0}, {0.3f, 2, 10});
    ASSERT_TRUE(Navigation::Bake());
  }
  // Remaining distance of the agent against a fresh search from where its node stands.
  void ExpectPathAsShortAsANewSearch(NavAgent* agent) {
    NavPath fresh;
    ++ownSearches_;
    ASSERT_TRUE(Navigation::CalculatePath(agent->node().transform.position(), agent->destination(), fresh));
    EXPECT_NEAR(agent->remainingDistance(), fresh.Length(), 0.05f);
  }
  // The searches run by agents (the system also counts the test's own).
  uint64_t agentSearches() { return nav().pathSearches() - ownSearches_; }
  void Nudge(NavAgent* agent, Vec3 by) {
    Transform& t = agent->node().transform;
    t.SetPosition(t.position() + by);
  }
  uint64_t ownSearches_ = 0;
};

}  // namespace

// Root motion and pushes move the node a little every frame, walking or stopped: the path follows
// through its corridor, stays as short as a new search would make it, and no search runs again.
TEST_F(Corridors, AnAgentNudgedByTheGameKeepsItsPathWithoutSearchingAgain) {
  NavAgent* agent = Agent({-8, 0, -8});
  ASSERT_TRUE(agent->GoTo({8, 0, -8}));
  const uint64_t searches = agentSearches();
  Seconds(1);
  for (int i = 0; i < 10; ++i) {  // pushed sideways while walking
    Nudge(agent, {0, 0, 0.05f});
    Frames(1);
  }
  EXPECT_GT(agent->node().transform.position().z, -7.7f);
  ExpectPathAsShortAsANewSearch(agent);
  Nudge(agent, {-0.6f, 0, 0.6f});  // one shove, back and aside
  Frames(1);
  ExpectPathAsShortAsANewSearch(agent);

  agent->SetStopped(true);  // standing to shoot, the animation walking it about
  for (int i = 0; i < 60; ++i) {
    Nudge(agent, {0.02f, 0, 0.02f});
    Frames(1);
  }
  ExpectPathAsShortAsANewSearch(agent);
  agent->SetStopped(false);
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.05f; }, 10.0));
  EXPECT_LT(Flat(agent->node().transform.position(), {8, 0, -8}), 0.1f);
  EXPECT_EQ(agentSearches(), searches);
}

// A push into the strip kept clear along the wall leaves the agent at the strip's edge, nearest where
// it was pushed, on the same path.
TEST_F(Corridors, APushAgainstTheWallStopsAtTheMeshsEdgeOnTheSamePath) {
  NavAgent* agent = Agent({-2, 0, -3});
  ASSERT_TRUE(agent->GoTo({-2, 0, 3}));
  Frames(10);
  const uint64_t searches = agentSearches();
  const float z = agent->node().transform.position().z;
  agent->node().transform.SetPosition({-0.3f, 0, z});
  Frames(1);
  NavHit edge;
  ASSERT_TRUE(Navigation::SamplePosition({-0.3f, 0, z}, 1.0f, edge));
  EXPECT_NEAR(agent->node().transform.position().x, edge.position.x, 0.05f);
  EXPECT_LT(edge.position.x, -0.5f);  // west of the wall, not through it
  ExpectPathAsShortAsANewSearch(agent);
  EXPECT_EQ(agentSearches(), searches);
}

// Pushed along the wall while it stands, the agent ends nearer the wall's other end: its corridor,
// still round the first end, is straightened before it walks on.
TEST_F(Corridors, NudgesThatOpenAShorterWayStraightenTheCorridor) {
  NavAgent* agent = Agent({-3, 0, 3});
  ASSERT_TRUE(agent->GoTo({3, 0, 3}));
  agent->SetStopped(true);
  Frames(1);
  ASSERT_GT(agent->steeringTarget().z, 5.0f);  // round the wall's north end
  const uint64_t searches = agentSearches();
  for (int i = 0; i < 14; ++i) {
    Nudge(agent, {0, 0, -0.5f});
    Frames(1);
  }
  agent->SetStopped(false);
  Frames(1);
  EXPECT_LT(agent->steeringTarget().z, -5.0f);  // round its south end now
  ExpectPathAsShortAsANewSearch(agent);
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.05f; }, 10.0));
  EXPECT_LT(Flat(agent->node().transform.position(), {3, 0, 3}), 0.1f);
  EXPECT_EQ(agentSearches(), searches);
}

// Moves the corridor cannot follow put the agent where its node is and search once more.
TEST_F(Corridors, MovesTheCorridorCannotFollowSearchTheWholePathOnce) {
  struct Case {
    const char* name;
    std::function<void(NavAgent*)> move;
  };
  const Case cases[] = {
      {"teleport", [](NavAgent* a) { a->node().transform.SetPosition({-8, 0, 8}); }},
      {"through the wall", [](NavAgent* a) { a->node().transform.SetPosition({0.9f, 0, 0.2f}); }},
      {"teleport call", [](NavAgent* a) { EXPECT_TRUE(a->Teleport({-8, 0, 8})); }},
      {"new bake", [](NavAgent*) { EXPECT_TRUE(Navigation::Bake()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgent* agent = Agent({-0.9f, 0, 0});
    ASSERT_TRUE(agent->GoTo({-0.9f, 0, 12}));
    Frames(6);
    const uint64_t searches = agentSearches();
    c.move(agent);
    const Vec3 put = agent->node().transform.position();
    Frames(1);
    EXPECT_LT(Flat(agent->node().transform.position(), put), 0.1f);  // carries on from there
    EXPECT_EQ(agentSearches(), searches + 1);
    ExpectPathAsShortAsANewSearch(agent);
    ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.05f; }, 15.0));
    EXPECT_LT(Flat(agent->node().transform.position(), {-0.9f, 0, 12}), 0.1f);
    host().DestroyNow(&agent->node());
  }
}

// GoTo again with the same or a nearby destination moves the corridor's end; a far one, or one the
// mesh does not lead to from the old end, is searched.
TEST_F(Corridors, NewDestinationsNearTheOldOneMoveTheCorridorsEnd) {
  struct Case {
    const char* name;
    Vec3 first, then;
    uint64_t searches;
  };
  const Case cases[] = {
      {"the same", {0.9f, 0, 2}, {0.9f, 0, 2}, 0},
      {"the same, given from above", {0.9f, 0, 2}, {0.9f, 1, 2}, 0},
      {"half a metre aside", {0.9f, 0, 2}, {1.4f, 0, 2}, 0},
      {"far", {0.9f, 0, 2}, {8, 0, -8}, 1},
      {"near but behind the wall", {0.9f, 0, 2}, {-0.9f, 0, 2}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgent* agent = Agent({8, 0, 2});
    ASSERT_TRUE(agent->GoTo(c.first));
    Seconds(0.5);
    const uint64_t searches = agentSearches();
    for (int i = 0; i < 5; ++i) {  // as game code asking every frame
      ASSERT_TRUE(agent->GoTo(c.then));
      EXPECT_FALSE(agent->pathPending());
      Frames(1);
    }
    EXPECT_EQ(agentSearches(), searches + c.searches);
    EXPECT_LT(Flat(agent->destination(), c.then), 0.05f);
    EXPECT_NEAR(agent->destination().y, 0.0f, 0.15f);  // as snapped to the mesh
    ExpectPathAsShortAsANewSearch(agent);
    ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.05f; }, 15.0));
    EXPECT_LT(Flat(agent->node().transform.position(), c.then), 0.1f);
    host().DestroyNow(&agent->node());
  }
}

// The corridor carries the agent over a link: nudged on the way, it still stops at the link's start,
// lands at its end when the game finishes it and walks on, all on the one search made by GoTo.
TEST_F(Navigating, ALinkIsCrossedAlongTheCorridorOfTheFirstSearch) {
  Node* gap = BuildGap();
  NavAgent* agent = Agent({-6, 0, -1});
  ASSERT_TRUE(agent->GoTo({6, 0, 1}));
  const uint64_t searches = nav().pathSearches();
  Seconds(0.5);
  agent->node().transform.SetPosition(agent->node().transform.position() + Vec3{0, 0, 0.5f});
  ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }, 10.0));
  NavLinkData link = agent->currentLink();
  EXPECT_EQ(link.owner, gap);
  EXPECT_NEAR(agent->node().transform.position().x, link.start.x, 1e-4f);
  agent->node().transform.SetPosition({0, 1, 0});  // the game carries it across
  Frames(2);
  agent->FinishLink();
  EXPECT_NEAR(agent->node().transform.position().x, link.end.x, 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.05f; }, 10.0));
  EXPECT_LT(Flat(agent->node().transform.position(), {6, 0, 1}), 0.1f);
  EXPECT_EQ(nav().pathSearches(), searches);
}
