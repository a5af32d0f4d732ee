// The campaign's check-point level played on its real scene: a pad lies on every cover spot; only the
// next one is lit and live, each reached on the walk into cover plays the pick sound and lights the
// next, and the pad on the last cover is the finish: reaching it shows the way out and wins the level,
// whatever is left of the last wave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CampaignSetPieces.h"
#include "core/MConstants.h"
#include "engine/Node.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/ui/Ui.h"
#include "levels/CheckPoint.h"
#include "levels/CheckPointController.h"
#include "InLevelFixture.h"

using namespace engine;

namespace {

class CheckPointLevel : public testing_support::InLevelTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    Play(content::kCheckPointLevel);
    for (size_t i = 1;; ++i) {
      Node* pad = level_->node().Find("CheckPoints/CheckPoint_" + std::to_string(i));
      if (!pad) break;
      pads_.push_back(pad->GetComponent<CheckPoint>());
    }
    ASSERT_EQ(pads_.size(), waves_.size()) << "a pad on every cover";
    green_ = LevelsManager::instance->greenCheckPointMaterial;
    ASSERT_NE(green_, nullptr);
    pick_ = CheckPointController::instance->pickAudioSource.Get();
    ASSERT_NE(pick_, nullptr);
  }
  static bool Live(const CheckPoint* pad) { return pad->node().activeSelf() && pad->GetComponent<BoxCollider>()->enabled(); }
  bool Lit(const CheckPoint* pad) const {
    return pad->GetComponent<MeshRenderer>()->sharedMaterial() == green_ && pad->chilfMesh->sharedMaterial() == green_;
  }

  std::vector<CheckPoint*> pads_;
  MaterialRef green_;
  AudioSource* pick_ = nullptr;
};

}  // namespace

TEST_F(CheckPointLevel, ThePadsAreReachedInTurnOnTheWayIntoCoverAndTheLastOneWinsTheLevel) {
  EXPECT_TRUE(pads_.front()->isStartPoint);
  EXPECT_TRUE(pads_.back()->isFinishPoint);
  EXPECT_TRUE(Live(pads_[0]) && Lit(pads_[0]));
  for (size_t i = 1; i < pads_.size(); ++i) EXPECT_FALSE(Live(pads_[i]) || Lit(pads_[i])) << i;
  Node* wayOut = pads_.back()->nextPoint.Get();
  ASSERT_NE(wayOut, nullptr);
  EXPECT_FALSE(wayOut->activeSelf());

  for (size_t w = 0; w + 1 < waves_.size(); ++w) {
    SCOPED_TRACE(w);
    ASSERT_TRUE(RunUntil([&] {
      KeepPlayerAlive();
      return InCoverOf(waves_[w]);
    }, 30));
    EXPECT_FALSE(pads_[w]->node().activeSelf()) << "reached on the way into cover";
    EXPECT_TRUE(pick_->isPlaying());
    EXPECT_TRUE(Live(pads_[w + 1]) && Lit(pads_[w + 1])) << "the next pad is lit and live";
    for (size_t later = w + 2; later < pads_.size(); ++later) EXPECT_FALSE(Live(pads_[later])) << later;
    EXPECT_FALSE(MConstants::isGameOver);
    Clear(waves_[w]);
  }

  ASSERT_TRUE(RunUntil([&] {
    KeepPlayerAlive();
    return MConstants::isGameOver;
  }, 30)) << "the walk to the last cover reaches the finish";
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_EQ(walker_->currentWave.Get(), waves_.back());
  EXPECT_GT(HudMenuManager::instance->RegisteredEnemyToKill, 0) << "the last wave is left behind";
  EXPECT_FALSE(pads_.back()->node().activeSelf());
  EXPECT_TRUE(wayOut->activeInHierarchy()) << "the way out shows";
  Node* rewardPanel = Ui::FindByPath("HUD/RewardMenu");
  EXPECT_TRUE(RunUntil([&] { return rewardPanel->activeSelf(); }, 3)) << "the end screens of a win";
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}
