/*
 * Wins a real campaign level to follow a counted win until it becomes a gun in the player's hands.
 * The count and the "already offered" mark live in the key-value store, the reward menu makes the
 * offer, and a rewarded video that is earned unlocks and selects the gun in the player record.
 */
#include <gtest/gtest.h>

#include "InLevelFixture.h"
#include "core/PlayerDataController.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/Ui.h"

namespace {

class ItemReward : public testing_support::InLevelTest {
 protected:
  void WinLevel() {
    for (ZRWave* wave : waves_) {
      // Health is refilled inside the wait's condition, so it is topped up at each check and enemy
      // fire does not end the level while the walker is on its way to cover.
      ASSERT_TRUE(RunUntil([&] { KeepPlayerAlive(); return InCoverOf(wave); }, 30));
      Clear(wave);
    }
    ASSERT_TRUE(RunUntil([] { return engine::Ui::FindByPath("HUD/RewardMenu")->activeInHierarchy(); }, 5));
  }
};

// The first reward of the list is the gun Marksman M4 after three wins: two are counted already.
TEST_F(ItemReward, TheWinThatReachesAGunsTargetOffersItAndTheWatchedVideoUnlocksAndSelectsIt) {
  engine::KeyValueStore::Instance().SetInt("GOREWARDWEAPON2", 2);
  Play(1);
  WinLevel();
  ASSERT_TRUE(engine::Ui::FindByPath("HUD/RewardMenu/ClaimOffer")->activeInHierarchy()) << "the third win offers the gun";
  EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("IsClaimedWEAPON2"), 1) << "offered once, taken or not";
  ASSERT_TRUE(RunUntil([&] { return kit().IsRewardedReady() && !kit().showingFullscreen(); }, 5));
  kit().SetNextRewardedOutcome("earned");
  ASSERT_EQ(engine::Ui::ClickByPath("HUD/RewardMenu/ClaimOffer/ClaimVideoButton"), engine::ClickResult::Clicked);
  ASSERT_TRUE(RunUntil([] { return engine::Ui::FindByPath("HUD/GameOverMenu")->activeInHierarchy(); }, 10));
  PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
  EXPECT_FALSE((*record.gunsList)[2].isLocked);
  EXPECT_EQ(record.CurrentSelectedPrimaryGun, 2);
  EXPECT_TRUE((*record.gunsList)[2].isSelected);
  EXPECT_EQ(Count(testing_support::EventLine("RD_GunClaim")), 1);
}

}  // namespace
