/*
 * Checks the desert level's navigation in two ways: queries against the baked mesh, and agents
 * that really walk it. The fixture loads the scene anew for each test. An agent is sent off with
 * GoTo and stops at the first off-mesh link on its way; the test then reads the link's owner to
 * learn which crossing the path took. It stays there until FinishLink is called, so a test that
 * wants the rest of the walk has to call it.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/Desert01Navigation.h"
#include "core/MConstants.h"
#include "enemies/CustomOffMeshLink.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "ContentFixture.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class DesertNavigation : public testing_support::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    host().LoadSceneNow("Desert01");
  }
  NavigationSystem& nav() { return host().System<NavigationSystem>(); }
  NavAgent* Agent(Vec3 at) {
    Node* n = Make("Agent");
    n->transform.SetPosition(at);
    return n->AddComponent<NavAgent>();
  }
};

TEST_F(DesertNavigation, TheSceneBakesItsFloorAndLinksWhenItLoads) {
  ASSERT_TRUE(nav().hasMesh());
  EXPECT_EQ(nav().linkCount(), content::kDesertLinkCount);
  NavHit hit;
  // The floor reaches past the ring of level spawn points (radius 40).
  EXPECT_TRUE(Navigation::SamplePosition({45, 0, 45}, 0.5f, hit));
  // The containers stand in the way: a walk past one goes round it.
  NavPath around;
  ASSERT_TRUE(Navigation::CalculatePath({-35, 0, 32}, {-35, 0, 38}, around));
  EXPECT_EQ(around.status, NavPathStatus::Complete);
  // The end points lie 6 apart (z 32 to 38), so a length above 7 cannot be the straight line.
  EXPECT_GT(around.Length(), 7.0f);
  EXPECT_TRUE(Navigation::SamplePosition({0, content::kDesertTowerHeight, 0}, 0.3f, hit));
  EXPECT_NEAR(hit.position.y, content::kDesertTowerHeight, 0.2f);
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

TEST_F(DesertNavigation, TheTowerRoofIsReachedOnlyOverItsLinks) {
  NavPath path;
  ASSERT_TRUE(Navigation::CalculatePath({8, 0, -5.5f}, {0, content::kDesertTowerHeight, 0}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);

  // An agent walking up stops at the climb link's foot until the game finishes the link.
  NavAgent* agent = Agent({8, 0, -5.5f});
  Frames(1);
  ASSERT_TRUE(agent->GoTo({0, content::kDesertTowerHeight, 0}));
  ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }, 10));
  NavLinkData link = agent->currentLink();
  ASSERT_NE(link.owner, nullptr);
  EXPECT_EQ(link.owner->name, "TowerClimb");
  ASSERT_NE(link.owner->GetComponent<CustomOffMeshLink>(), nullptr);
  EXPECT_EQ(link.owner->GetComponent<CustomOffMeshLink>()->linkType, OffMeshLinkType::Climb);
  agent->FinishLink();
  // hasPath is asked as well, so an agent that has lost its path does not pass for one that has
  // arrived.
  ASSERT_TRUE(RunUntil([&] { return agent->hasPath() && agent->remainingDistance() < 0.2f; }, 10));
  EXPECT_NEAR(agent->node().transform.position().y, content::kDesertTowerHeight, 0.2f);

  // The way down is the jump off the east face (the climb goes one way only).
  ASSERT_TRUE(agent->GoTo({10, 0, 0}));
  // The same agent goes on from the roof, so this half depends on the climb having been finished
  // above.
  ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }, 10));
  Node* jump = agent->currentLink().owner.Get();
  EXPECT_EQ(jump->name, "TowerJumpDown");
  EXPECT_EQ(jump->GetComponent<CustomOffMeshLink>()->linkType, OffMeshLinkType::Jump);
  EXPECT_EQ(jump->GetComponent<CustomOffMeshLink>()->jumpHeight, content::kDesertJumpHeight);
}

TEST_F(DesertNavigation, TheLowWallIsVaultedBothWaysInsteadOfWalkedAround) {
  // The wall is crossed at z -7.5. Side 1 starts at -5 and heads for -10; side -1 starts at -10
  // and heads for -5.
  for (float side : {1.0f, -1.0f}) {
    NavAgent* agent = Agent({0, 0, -7.5f + side * 2.5f});
    Frames(1);
    ASSERT_TRUE(agent->GoTo({0, 0, -7.5f - side * 2.5f}));
    ASSERT_TRUE(RunUntil([&] { return agent->isOnOffMeshLink(); }, 5));
    EXPECT_EQ(agent->currentLink().owner->name, "WallVault");
    EXPECT_EQ(agent->currentLink().owner->GetComponent<CustomOffMeshLink>()->linkType, OffMeshLinkType::Vault);
    // This agent is still waiting on the link, since nobody finished it. It is removed so the
    // second pass starts with an empty wall.
    host().DestroyNow(&agent->node());
  }
}

}  // namespace
