/*
 * Drives the loaded menu scene through its rewards and popups and checks that a reward is not paid
 * twice. A typical test seeds kill counts or the record, enters the menu, taps nodes by path and
 * moves time on. It then compares up to three views of the result: the record in memory, the save
 * file and the labels on screen. Kill counts are written before EnterMenu so that the scene starts
 * with them, and pauses between taps let buttons appear or the header count up. Gold sums start
 * from a fresh record's 100.
 */
#include <gtest/gtest.h>

#include "MenuRewardsFixture.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menus/LevelUpMenuManager.h"
#include "menus/CongratsPopup.h"
#include "menus/MainMenuManager.h"
#include "menus/RewardManager.h"
#include "services/MyNotificationManager.h"

using engine::DateTime;
using engine::Node;

namespace {

constexpr const char* kKillPanel = "Canvas/Menus/MainMenu/KillReward";
constexpr const char* kKillClaim = "Canvas/Menus/MainMenu/KillReward/Claim/ClaimButton";
constexpr const char* kChest = "Canvas/Menus/MainMenu/Chest";
constexpr const char* kChestOk = "Canvas/ChestDialog/OkButton";

using MenuRewards = testing_support::MenuRewardsTest;

// Forty kills of the first kind satisfy both its goals, 10 and 40, so one counter has to pay twice
// through the same claim button. Gold goes 100, 400, 700, 1000, 1300.
TEST_F(MenuRewards, KillGoalsPayInOrderAndASecondGoalOfTheSameKindIsPaidToo) {
  // Enough kills for the first four goals: 10 and then 40 thugs, 10 gunmen and the first boss.
  store().SetInt("KillCountGANSTER1", 40);
  // Twelve is above the goal of 10: a count need not match its goal exactly to be paid.
  store().SetInt("KillCountGANSTER2", 12);
  store().SetInt("KillCountBOSS_GANGSTER1", 1);
  EnterMenu();
  EXPECT_EQ(TextAt(std::string(kKillPanel) + "/Count"), "10/10") << "the count shows at most the goal";
  for (int goal = 1; goal <= 4; ++goal) {
    SCOPED_TRACE(goal);
    ASSERT_TRUE(Tap(kKillClaim));
    EXPECT_EQ(record().PlayerGold, 100 + 300 * goal);
    // The immediate second tap must miss. About 2 s later the panel offers the next reached goal,
    // so the pause has to follow this check and not come before it.
    EXPECT_FALSE(Tap(kKillClaim)) << "one payment per goal";
    Seconds(2.1);
  }
  // Read through a second store on the same path, so a flag set in memory but not written would
  // fail here.
  EXPECT_EQ(FileInt("IsClaimedGANSTER1"), 1);
  EXPECT_EQ(FileInt("IsClaimedGANSTER1_2"), 1) << "the second thug goal has a flag of its own";
  EXPECT_EQ(FileRecord().PlayerGold, 1300);
  EXPECT_EQ(TextAt("Canvas/Header/Gold"), "1300") << "the header counts up to the new total";
  EXPECT_EQ(TextAt(std::string(kKillPanel) + "/Count"), "0/15") << "the next goal: 15 enforcers";
  EXPECT_FALSE(Shown(std::string(kKillPanel) + "/Claim"));
}

// One kind with 3 kills gives one trophy and the other 14 stay locked, 15 cards in all.
TEST_F(MenuRewards, TheTrophyTabShowsKilledKindsAsTrophiesAndTheOthersLocked) {
  store().SetInt("KillCountGANSTER1", 3);
  EnterMenu();
  ASSERT_TRUE(Tap("Canvas/Menus/MainMenu/TabBar/Trophies"));
  Frames(1);
  Node* acquired = engine::Ui::FindByPath("Canvas/Menus/MainMenu/Tabs/TrophiesTab/Scroll/Content/Acquired");
  Node* locked = engine::Ui::FindByPath("Canvas/Menus/MainMenu/Tabs/TrophiesTab/Scroll/Content/Locked");
  ASSERT_TRUE(acquired && locked);
  ASSERT_EQ(acquired->childCount(), 1u);
  EXPECT_EQ(locked->childCount(), 14u);
  Node* card = acquired->child(0);
  EXPECT_EQ(card->Find("Details")->GetComponent<engine::Label>()->text, "GANSTER1");
  EXPECT_EQ(card->Find("Unlocked/Level")->GetComponent<engine::Label>()->text, "LEVEL 1");
  Node* boss = locked->child(1);  // BOSS_GANGSTER1, after the female gangster
  EXPECT_EQ(boss->Find("Details")->GetComponent<engine::Label>()->text, "Unlock at Lv 10");
  // A locked target is an opaque black silhouette: colour channels 0, alpha 1.
  EXPECT_EQ(boss->Find("Target")->GetComponent<engine::Image>()->color, (engine::Color{0, 0, 0, 1}));
  EXPECT_FALSE(boss->Find("Unlocked")->activeSelf());
  EXPECT_EQ(Count("TrophieTab"), 1);
}

// Follows the chest through a full cycle: claim, count-down, ready again, second claim. Later
// times are measured from the saved lastChestOpened and not from start_, because frames pass
// between pinning the date and the claim.
TEST_F(MenuRewards, TheChestPaysOnceARemindsWhenTheNextIsDueAndRefillsAfterItsTime) {
  EnterMenu();
  engine::LocalNotifications& kit = host().System<engine::LocalNotifications>();
  ASSERT_TRUE(Tap(kChest)) << "a fresh record's first chest is ready";
  EXPECT_TRUE(Shown("Canvas/ChestDialog"));
  EXPECT_FALSE(Tap(kChestOk)) << "its button shows 2 s later";
  Seconds(2.1);
  // The test does not know the amount beforehand, so it reads it from the component and checks the
  // range before using it in the gold sums.
  const int32_t amount = engine::Ui::FindByPath(kChest)->GetComponent<RewardManager>()->RewardAmount;
  EXPECT_GE(amount, 500);
  EXPECT_LE(amount, 1000);
  ASSERT_TRUE(Tap(kChestOk));
  EXPECT_FALSE(Shown("Canvas/ChestDialog"));
  EXPECT_EQ(record().PlayerGold, 100 + amount);
  const PlayerDataSerializeable saved = FileRecord();
  EXPECT_EQ(saved.PlayerGold, 100 + amount);
  EXPECT_TRUE(saved.FirstTimeReward);
  const DateTime claimedAt(saved.lastChestOpened);
  EXPECT_LT((claimedAt - start_).TotalSeconds(), 5.0);
  Seconds(1.1);
  EXPECT_EQ(TextAt("Canvas/Header/Gold"), std::to_string(100 + amount)) << "the header counts up";
  ASSERT_EQ(kit.scheduled().size(), 1u);
  const engine::LocalNotification& reminder = kit.scheduled()[0];
  EXPECT_EQ(reminder.channelId, "DailyReward");
  EXPECT_EQ(reminder.smallIcon, "icon_0");
  EXPECT_EQ(reminder.largeIcon, "icon_1");
  EXPECT_NEAR((reminder.fireTime - claimedAt).TotalSeconds(), 4 * 3600, 1.0);
  EXPECT_FALSE(Tap(kChest)) << "the chest waits for its time";

  // 100 s later the count-down reads 3 h 58 m 20 s (the frames since the claim aside).
  host().clock().PinDate(claimedAt.AddSeconds(100));
  Frames(1);
  // 14400 - 100 = 14300 s, which is 3 * 3600 + 58 * 60 + 20. The trailing space is part of the
  // label's text.
  EXPECT_EQ(TextAt(std::string(kChest) + "/Timer"), "3h 58m 20s ");

  // Four hours on the menu opens the chest by itself; its second claim leaves one reminder pending.
  EnterMenuAt(claimedAt.AddSeconds(4 * 3600 + 1));
  EXPECT_TRUE(Shown("Canvas/ChestDialog"));
  EXPECT_EQ(TextAt(std::string(kChest) + "/Timer"), "Reward Ready!");
  Seconds(2.1);
  ASSERT_TRUE(Tap(kChestOk));
  // The first reminder has fired and left the scheduled list, so the one counted here belongs to
  // the second claim.
  EXPECT_EQ(kit.scheduled().size(), 1u) << "one reminder however often the chest is claimed";
  EXPECT_EQ(kit.delivered().size(), 1u) << "the first reminder was shown at its time";
}

// The reminder is requested directly, so no chest claim is involved. Its delivery alone must leave
// the dialog closed; opening the game by the delivered notification's id must show it.
TEST_F(MenuRewards, OpeningTheGameFromTheReminderOpensTheChestDialog) {
  EnterMenu();
  engine::LocalNotifications& kit = host().System<engine::LocalNotifications>();
  MyNotificationManager::instance->ShowNotification(24);
  // Thirty seconds is past the reminder's fire time, so the next frame delivers it.
  host().clock().PinDate(start_.AddSeconds(30));
  Frames(1);
  ASSERT_EQ(kit.delivered().size(), 1u);
  EXPECT_FALSE(Shown("Canvas/ChestDialog"));
  ASSERT_TRUE(kit.OpenFromNotification(kit.delivered()[0].id));
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/ChestDialog"));
  EXPECT_TRUE(Shown("Canvas/ChestConfetti"));
}

TEST_F(MenuRewards, FreeGoldIsAVideoThenTheCongratulationPaysItOnce) {
  EnterMenu();
  ASSERT_TRUE(Tap("Canvas/Menus/MainMenu/TabBar/StoreTab"));
  EXPECT_EQ(Count("StoreTab"), 1);
  const std::string freeGold = "Canvas/Menus/MainMenu/Tabs/StoreTabTab/FreeGoldButton";
  TapForVideo(freeGold, "skipped");
  EXPECT_FALSE(Shown("Canvas/Popups/CONGRATS_POPUP")) << "a skipped video opens nothing";
  TapForVideo(freeGold);
  ASSERT_TRUE(Shown("Canvas/Popups/CONGRATS_POPUP"));
  EXPECT_EQ(TextAt("Canvas/Popups/CONGRATS_POPUP/Amount"), "50");
  auto* popup = engine::Ui::FindByPath("Canvas/Popups/CONGRATS_POPUP")->GetComponent<CongratsPopup>();
  // Two direct calls and the button tap below make three attempts at one payment, and the gold
  // stays at 100 + 50 = 150.
  popup->giveReward();
  popup->giveReward();
  EXPECT_EQ(record().PlayerGold, 150) << "one payment per opening";
  ASSERT_TRUE(Tap("Canvas/Popups/CONGRATS_POPUP/OkButton"));
  EXPECT_EQ(record().PlayerGold, 150);
  EXPECT_FALSE(Shown("Canvas/Popups/CONGRATS_POPUP"));
  EXPECT_EQ(FileRecord().PlayerGold, 150);
}

// The grant is 1000 gold plus entry 2 of the tops, bottoms and hats, unlocked and selected.
TEST_F(MenuRewards, TheOutfitSetOfTheRemoveAdsPopupIsAVideosRewardGrantedOnce) {
  EnterMenu();
  ASSERT_TRUE(Tap("Canvas/Header/MoreGames"));
  ASSERT_TRUE(Shown("Canvas/Popups/REMOVEADS_POPUP"));
  record().PlayerGold = 300;
  TapForVideo("Canvas/Popups/REMOVEADS_POPUP/OkButton");
  EXPECT_EQ(record().PlayerGold, 1300);
  EXPECT_EQ(record().selectedSkin, 2);
  EXPECT_EQ(record().selectedArrow, 2);
  EXPECT_EQ(record().SelectedHat, 2);
  for (const auto* list : {&record().characterTopList, &record().characterBottomList, &record().characterHatList}) {
    EXPECT_FALSE((**list)[2].isLocked);
  }
  EXPECT_EQ(FileRecord().PlayerGold, 1300);
  Frames(70);
  EXPECT_EQ(TextAt("Canvas/Header/Gold"), "1300");

  // Every later press only closes the popup: no video, no gold.
  ASSERT_TRUE(Tap("Canvas/Header/MoreGames"));
  // A video must be ready before the tap; otherwise a missing video would look the same as a popup
  // that does not ask for one.
  ASSERT_TRUE(RunUntil([&] { return ads().IsRewardedReady(); }, 5));
  ASSERT_TRUE(Tap("Canvas/Popups/REMOVEADS_POPUP/OkButton"));
  EXPECT_FALSE(ads().showingFullscreen());
  EXPECT_FALSE(Shown("Canvas/Popups/REMOVEADS_POPUP"));
  EXPECT_EQ(record().PlayerGold, 1300);
}

// The popup shows the rank to come, 5 for a record at 4. giveReward grants the rank and 50 gold,
// and the button after it must add neither: 5 and 150, not 6 and 200.
TEST_F(MenuRewards, TheRankUpPopupRanksUpAndPaysOncePerShowing) {
  EnterMenu();
  record().Rank = 4;
  MainMenuManager::Instance->showSubMenu(SubMenuNames::LEVEL_UP);
  EXPECT_EQ(TextAt("Canvas/Popups/LEVEL_UP/Rank"), "5");
  engine::Ui::FindByPath("Canvas/Popups/LEVEL_UP")->GetComponent<LevelUpMenuManager>()->giveReward();
  ASSERT_TRUE(Tap("Canvas/Popups/LEVEL_UP/OkButton"));
  EXPECT_EQ(record().Rank, 5);
  EXPECT_EQ(record().PlayerGold, 150);
  EXPECT_FALSE(Shown("Canvas/Popups/LEVEL_UP"));
}

TEST_F(MenuRewards, TheRatePromptTakesTwoStepsToTheStorePage) {
  EnterMenu();
  ASSERT_TRUE(Tap("Canvas/Header/Feedback"));
  ASSERT_TRUE(Shown("Canvas/RatePrompt/Step1"));
  EXPECT_FALSE(Shown("Canvas/RatePrompt/Step2"));
  ASSERT_TRUE(Tap("Canvas/RatePrompt/Step1/YesButton"));
  ASSERT_TRUE(Tap("Canvas/RatePrompt/Step2/RateButton"));
  EXPECT_FALSE(Shown("Canvas/RatePrompt"));
  EXPECT_TRUE(record().isRateUSDone);
  // The prompt changes the record in memory without saving it, so the file still reads false here.
  EXPECT_FALSE(FileRecord().isRateUSDone) << "stored with the next save";
}

}  // namespace
