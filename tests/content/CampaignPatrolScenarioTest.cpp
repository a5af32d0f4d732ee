// A planned campaign level on the real scenes, played without a shot from the player: its last wave is
// found on its beats, one enemy's beat over the ground's off-mesh links (up the middle block's climb,
// along its roof and down its far side), the others walking across their lane; the wave opens fire
// only a while after the player has taken its cover, each enemy running first to the nearest of its
// own cover points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/CampaignPlan.h"
#include "core/MConstants.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/CreateEnemy.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/input/OnScreenControls.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/OffMeshLink.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "player/ZRCrossHairController.h"
#include "ContentFixture.h"

using namespace engine;
using AI = EnhancedAIShooterWithHealth;

namespace {

class CampaignPatrol : public testing_support::ContentTest {
 protected:
  // The scene's level `level` loaded, with every spawn point's enemy in.
  void Play(const char* sceneName, int level) {
    Random::Seed(77);
    MConstants::CurrentLevelNumber = level;
    host().LoadSceneNow(sceneName);
    ASSERT_TRUE(LevelsManager::instance && LevelsManager::instance->currentLevel);
    waves_ = LevelsManager::instance->currentLevel->node().GetComponentsInChildren<ZRWave>();
    ASSERT_EQ(waves_.size(), content::PlanCampaignLevel(level).waves.size());
    side_ = ZrPlayerUIController::instance.Get();
    ASSERT_TRUE(side_ && side_->followWayPoints);
    ASSERT_TRUE(RunUntil([&] { return Loaded(); }, 2));
  }
  bool Loaded() const {
    for (const ZRWave* wave : waves_) {
      for (const auto& point : wave->enemiesToSpawnArray) {
        if (!point || !point->instantiatedEnemy()) return false;
      }
    }
    return true;
  }
  static AI& EnemyOf(const CreateEnemy& point) { return *point.instantiatedEnemy()->GetComponent<AI>(); }
  // The player has taken the wave's cover and the attack has begun (the crosshair took its target).
  bool InCoverOf(const ZRWave* wave) const {
    const FollowWayPoints& walker = *side_->followWayPoints;
    return walker.currentWave.Get() == wave && !walker.isWalking() && side_->zRCrossHairController->enemy;
  }
  // Clears every wave before `last` as the player's shots would, one enemy after the other.
  void ClearWavesBefore(const ZRWave* last) {
    for (ZRWave* wave : waves_) {
      if (wave == last) return;
      ASSERT_TRUE(RunUntil([&] { return InCoverOf(wave); }, 30));
      for (const auto& point : wave->enemiesToSpawnArray) {
        AI& ai = EnemyOf(*point);
        ai.TakeDamage(1000, ai.transform().position(), false);
        Frames(1);
      }
    }
  }
  static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  std::vector<ZRWave*> waves_;
  ZrPlayerUIController* side_ = nullptr;
};

}  // namespace

TEST_F(CampaignPatrol, TheLastWaveWalksItsBeatsOneOverTheLinksAndOpensFireOnlyAWhileAfterThePlayerTakesCover) {
  const struct {
    const char* scene;  // the desert's ground is laid by hand, the oil field's comes from its plan
    int level;
  } cases[] = {{"Desert01", 2}, {"OilExtraction", 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
    Play(c.scene, c.level);
    ZRWave* last = waves_.back();
    ASSERT_TRUE(last->isFinalWave);
    EXPECT_FALSE(last->isAlertOnWaveStart);
    EXPECT_TRUE(last->isAttackByWait);
    ClearWavesBefore(last);
    ASSERT_TRUE(RunUntil([&] { return last->hasStarted(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return InCoverOf(last); }, 30));
    const double inCover = host().clock().time;
    EXPECT_NE(OnScreenControls::Find("Zoom"), nullptr) << "in cover the zoom button is there to press";

    // One enemy's beat runs over the links; the others walk across their lane.
    AI* climber = nullptr;
    std::vector<AI*> others;
    for (const auto& point : last->enemiesToSpawnArray) {
      AI& ai = EnemyOf(*point);
      EXPECT_FALSE(ai.alerted());
      ASSERT_GE(ai.patrolPoints.size(), 2u);
      ASSERT_EQ(ai.coverPoints.size(), 2u);
      // A beat across the lane starts at the enemy's own spot; the one over the links does not.
      if (Flat(ai.patrolPoints[0]->transform.position(), point->transform().position()) > 0.1f) {
        EXPECT_EQ(climber, nullptr) << "one enemy a wave takes the links";
        climber = &ai;
      } else {
        others.push_back(&ai);
      }
    }
    ASSERT_NE(climber, nullptr);

    // Up the climb on his beat, unalerted, by the link's own move; along the roof; and down the far
    // side's jump (on his beat still, or on his run to cover once the wave has opened fire).
    std::vector<std::string> crossed;
    bool onRoof = false, patrolling = false;
    std::vector<float> walked(others.size(), 0.0f);  // furthest off its spot, unalerted
    ASSERT_TRUE(RunUntil(
        [&] {
          for (size_t i = 0; i < others.size(); ++i) {
            if (others[i]->alerted()) continue;
            walked[i] = std::max(walked[i], Flat(others[i]->transform().position(), others[i]->patrolPoints[0]->transform.position()));
          }
          NavAgent& agent = *climber->agent();
          if (climber->jumping() && agent.isOnOffMeshLink()) {
            const Node* link = agent.currentLink().owner.Get();
            if (link && (crossed.empty() || crossed.back() != link->name)) {
              crossed.push_back(link->name);
              EXPECT_NE(link->GetComponent<OffMeshLink>(), nullptr);
              if (crossed.size() == 1) {
                EXPECT_FALSE(climber->alerted());
                EXPECT_EQ(climber->currentState, AIState::Patrol);
              }
            }
          }
          if (!climber->alerted() && climber->currentState == AIState::Patrol) patrolling = true;
          onRoof = onRoof || (crossed.size() == 1 && !climber->jumping() && climber->transform().position().y > 2.0f);
          return crossed.size() >= 2 && !climber->jumping();
        },
        25));
    EXPECT_TRUE(patrolling);
    for (size_t i = 0; i < others.size(); ++i) EXPECT_GT(walked[i], 1.5f) << others[i]->node().name << " walked its beat";
    EXPECT_TRUE(onRoof) << "the beat runs along the roof between the two links";
    EXPECT_LT(climber->transform().position().y, 0.5f) << "and back down on the floor";

    // The wave opens fire kPatrolAlertSeconds after the player took its cover: each enemy runs first
    // for the nearer of its own cover points and opens fire there.
    ASSERT_TRUE(climber->alerted() || RunUntil([&] { return climber->alerted(); }, content::kPatrolAlertSeconds + 1));
    EXPECT_GE(host().clock().time - inCover, content::kPatrolAlertSeconds - 0.05);
    for (AI* ai : others) {
      SCOPED_TRACE(ai->node().name);
      ASSERT_TRUE(RunUntil([&] { return ai->currentState == AIState::Shooting; }, 10));
      ASSERT_FALSE(ai->usedCoverPoints().empty());
      EXPECT_EQ(ai->usedCoverPoints()[0].Get(), ai->coverPoints[0].Get());
      EXPECT_LT(Flat(ai->transform().position(), ai->coverPoints[0]->transform.position()), 0.6f);
    }
  }
}
