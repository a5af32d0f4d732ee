// The AI shooter's scripted moves over off-mesh links: jump, climb, vault, swing and teleport.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "AIShooterFixture.h"
#include "enemies/CustomOffMeshLink.h"
#include "engine/navigation/OffMeshLink.h"

using namespace engine;

namespace {

class AIShooterLinks : public testing_support::AIShooterTest {
 protected:
  // Two floors with a 2 m gap at depth `z`, joined by a link across it (with the marker when given).
  Node* Gap(std::optional<OffMeshLinkType> type, float z = 0, bool bake = true) {
    for (float x : {-5.5f, 5.5f}) {
      Node* n = Make(x < 0 ? "West" : "East");
      n->transform.SetLocalPosition({x, -0.5f, z});
      n->AddComponent<BoxCollider>()->SetSize({9, 1, 8});
      n->AddComponent<NavStatic>();
    }
    Node* gap = Make("Gap");
    gap->transform.SetLocalPosition({0, 0, z});
    auto* link = gap->AddComponent<OffMeshLink>();
    link->localStart = {-1.6f, 0, 0};
    link->localEnd = {1.6f, 0, 0};
    if (type) {
      auto* marker = gap->AddComponent<CustomOffMeshLink>();
      marker->linkType = *type;
      marker->jumpHeight = 4;
    }
    if (bake) {
      EXPECT_TRUE(Navigation::Bake());
    }
    return gap;
  }

  // Sends the AI across the gap once its agent is back, and follows it until the link is done.
  struct Crossing {
    float peak = 0;       // highest point above where the move began, metres
    int frames = 0;       // frames with a move running
    float stillFor = 0;   // seconds at the link's start before the move went anywhere
    bool finished = false;
    Vec3 landed;
  };
  Crossing Cross(AI& a, float z = 0) {
    Seconds(2.1);
    EXPECT_TRUE(a.agent->GoTo({6, 0, z}));
    Crossing c;
    if (!RunUntil([&] { return a.ai->jumping() || a.root->transform.position().x > 1.4f; }, 10)) return c;
    const Vec3 start = a.root->transform.position();
    while (a.ai->jumping() && c.frames < 600) {
      Frames(1);
      ++c.frames;
      Vec3 p = a.root->transform.position();
      c.peak = std::max(c.peak, p.y - start.y);
      if (Vec3::Distance(p, start) < 1e-4f) c.stillFor += 1.0f / 60;
    }
    c.finished = !a.ai->jumping() && !a.agent->isOnOffMeshLink();
    c.landed = a.root->transform.position();
    return c;
  }
};

}  // namespace

TEST_F(AIShooterLinks, EachMarkerPicksItsMoveAndArcAndTheLinkIsFinishedAfterIt) {
  Node* target = Player({0, 1.4f, -15});
  struct Case {
    std::optional<OffMeshLinkType> type;
    const char* name;
    float peak;        // expected arc height (0: straight)
    float jumpHeight;  // the AI's jump height afterwards
  } cases[] = {
      {std::nullopt, "no marker", 2, 2},
      {OffMeshLinkType::Jump, "Jump", 4, 4},
      {OffMeshLinkType::Climb, "Climb", 0, 2},
      {OffMeshLinkType::Vault, "Vault", 1, 2},
      {OffMeshLinkType::Swing, "Swing", 0, 2},
  };
  float z = 0;
  for (const auto& c : cases) {
    Gap(c.type, z, false);
    z += 12;
  }
  ASSERT_TRUE(Navigation::Bake());
  z = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AI a = MakeAI({-6, 0, z}, target);
    Crossing x = Cross(a, z);
    EXPECT_TRUE(x.finished);
    EXPECT_NEAR(x.peak, c.peak, 0.05f);
    EXPECT_EQ(a.ai->jumpHeight, c.jumpHeight);
    EXPECT_GT(x.landed.x, 1.4f);
    // One second of moves at 60 frames, plus the vault's quarter-second hold.
    EXPECT_NEAR(static_cast<float>(x.frames), c.type == OffMeshLinkType::Vault ? 75.0f : 60.0f, 2.0f);
    if (c.type == OffMeshLinkType::Vault) {
      EXPECT_NEAR(x.stillFor, 0.25f, 0.04f);
    }
    // The agent walks on to its destination.
    ASSERT_TRUE(RunUntil([&] { return Flat(a.root->transform.position(), {6, 0, z}) < 0.2f; }, 5));
    a.root->SetActive(false);
    z += 12;
  }
}

TEST_F(AIShooterLinks, ATeleportLinkTakesNoFrames) {
  Node* target = Player({0, 1.4f, 15});
  Gap(OffMeshLinkType::Teleport);
  AI a = MakeAI({-6, 0, 0}, target);
  Seconds(2.1);
  ASSERT_TRUE(a.agent->GoTo({6, 0, 0}));
  float lastWest = -100;
  bool sawJump = false;
  int framesOnLink = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        float x = a.root->transform.position().x;
        if (x < 0) lastWest = x;
        sawJump = sawJump || a.ai->jumping();
        framesOnLink += a.agent->isOnOffMeshLink() ? 1 : 0;
        return x > 0;
      },
      10));
  // The agent reaches the link after the AI's step; the next step crosses it in one go.
  EXPECT_FALSE(sawJump);
  EXPECT_LE(framesOnLink, 1);
  EXPECT_LT(lastWest, -1.3f);
  EXPECT_GT(a.root->transform.position().x, 1.3f);
}

TEST_F(AIShooterLinks, AMoveOfNoDurationWritesNoPositionAndFinishesAtOnce) {
  Node* target = Player({0, 1.4f, 15});
  Gap(OffMeshLinkType::Jump);
  AI a = MakeAI({-6, 0, 0}, target, [](AI& a) { a.ai->jumpDuration = 0; });
  Seconds(2.1);
  ASSERT_TRUE(a.agent->GoTo({6, 0, 0}));
  float peak = 0;
  bool sawJump = false;
  const float floorY = a.root->transform.position().y;
  ASSERT_TRUE(RunUntil(
      [&] {
        peak = std::max(peak, a.root->transform.position().y - floorY);
        sawJump = sawJump || a.ai->jumping();
        return a.root->transform.position().x > 1.3f;
      },
      10));
  EXPECT_FALSE(sawJump);
  EXPECT_LT(peak, 0.05f);
  EXPECT_EQ(a.ai->jumpHeight, 4.0f);  // the marker's height was still taken
}
