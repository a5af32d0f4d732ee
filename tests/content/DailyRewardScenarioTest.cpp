/*
 * Plays the daily reward popup through its buttons and checks what each claim leaves in the
 * player's record, the preference store and the files. Entering the menu decides whether a day is
 * ready, from the clock and the stored marks, so a test that starts in mid-week writes those marks
 * before it enters. Within a test the gold adds up from step to step.
 */
#include <gtest/gtest.h>

#include "MenuRewardsFixture.h"
#include "engine/ui/Button.h"
#include "menus/ZRDailyRewardUIItem.h"
#include "menus/ZrDailyRewardManager.h"

using engine::DateTime;

namespace {

constexpr const char* kPopup = "Canvas/DailyReward";
constexpr const char* kClaim = "Canvas/DailyReward/ClaimButton";
constexpr const char* kVideo = "Canvas/DailyReward/VideoButton";

class DailyReward : public testing_support::MenuRewardsTest {
 protected:
  ZrDailyRewardManager& manager() { return *engine::Ui::FindByPath(kPopup)->GetComponent<ZrDailyRewardManager>(); }
};

TEST_F(DailyReward, DayOneIsReadyOnTheFirstVisitAndEachNextDayExactly24HoursAfterTheLastClaim) {
  EnterMenu();
  ASSERT_TRUE(Shown(kPopup)) << "the first check ever makes day 1 ready and opens the popup";
  EXPECT_EQ(TextAt("Canvas/DailyReward/Cards/Day1/Day"), "Day 1");
  EXPECT_EQ(TextAt("Canvas/DailyReward/Cards/Day2/Reward"), "150");
  EXPECT_EQ(TextAt("Canvas/DailyReward/Cards/Day7/Reward"), "MEGA REWARD") << "day 7 keeps its scene text";
  ASSERT_TRUE(Tap(kClaim));
  // The record starts with 100 gold and day 1 pays 100. The file is read separately to show that
  // the claim was saved and not just applied in memory.
  EXPECT_EQ(record().PlayerGold, 200);
  EXPECT_EQ(FileRecord().PlayerGold, 200);
  EXPECT_EQ(FileInt("reward_claimed_1"), 1) << "the day's marks reach the file with the gold";
  EXPECT_EQ(FileInt("LastClaimReward"), 1);
  EXPECT_FALSE(Tap(kClaim)) << "the claim button is done with for today";
  Seconds(2.1);
  EXPECT_FALSE(Shown(kPopup)) << "the popup closes 2 s after the claim";
  Seconds(1.1);
  EXPECT_EQ(TextAt("Canvas/Header/Gold"), "200") << "the header counts up to the new total";

  // The claim was stored at 12:00:00 of the first day.
  struct Case {
    DateTime at;
    bool ready;
  } cases[] = {{{2024, 3, 2, 11, 59, 0}, false}, {{2024, 3, 2, 12, 0, 0}, true}};
  // The first visit comes a minute short of 24 hours and claims nothing, so the second is still
  // measured from the same claim and falls on the limit exactly, which counts as ready.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.ToString());
    EnterMenuAt(c.at);
    EXPECT_EQ(Shown(kPopup), c.ready);
    EXPECT_EQ(manager().selectedItem.Get() != nullptr, c.ready);
  }
  ASSERT_TRUE(Tap(kClaim));
  EXPECT_EQ(record().PlayerGold, 350) << "day 2 pays 150";
  EXPECT_EQ(store().GetInt("LastClaimReward"), 2);
}

TEST_F(DailyReward, TheVideoPaysTheDoubleOnlyWhenWatchedAndOnlyWhileTheDayIsStillOpen) {
  EnterMenu();
  TapForVideo(kVideo, "skipped");
  EXPECT_EQ(record().PlayerGold, 100) << "a skipped video pays nothing";
  EXPECT_TRUE(Shown(kPopup));
  EXPECT_TRUE(engine::Ui::FindByPath(kClaim)->GetComponent<engine::Button>()->interactable) << "the day stays ready";

  TapForVideo(kVideo);
  // The starting 100 plus twice the day's 100.
  EXPECT_EQ(record().PlayerGold, 300) << "day 1 doubled";
  EXPECT_EQ(Count("RD_DailyReward"), 1) << "the doubled daily reward has its own event";
  EXPECT_EQ(Count("RD_Mission"), 0);
  EXPECT_EQ(Count("ClaimDailyReward"), 1);

  // The card claimed stays in view for 2 s: neither button nor a late call pays it again.
  EXPECT_FALSE(Tap(kVideo));
  EXPECT_FALSE(Tap(kClaim));
  manager().On2xClaim();
  EXPECT_FALSE(ads().showingFullscreen()) << "no video for a day already claimed";
  // Calling the handlers directly goes past the buttons, so the manager itself has to refuse a day
  // that is already paid.
  manager().OnRewardSuccess(true);
  manager().OnClaimReward();
  EXPECT_EQ(record().PlayerGold, 300);
}

TEST_F(DailyReward, ItemDaysGrantTheirItemsAndDaySevenEndsTheWeek) {
  // Days 1 to 4 claimed earlier: day 5 (a bottom) is next, then day 6, then the big prize.
  store().SetInt("LastClaimReward", 4);
  for (int d = 1; d <= 4; ++d) store().SetInt("reward_claimed_" + std::to_string(d), 1);
  DateTime at = start_;
  // Sets the last claim exactly one day back, the shortest wait that makes day 5 ready on
  // entering.
  store().SetString("sign_up_time", at.AddDays(-1).ToString());
  EnterMenuAt(at);
  ASSERT_TRUE(Tap(kClaim));
  EXPECT_EQ(record().selectedArrow, 2);
  EXPECT_FALSE((*record().characterBottomList)[2].isLocked);
  for (int day = 6; day <= 7; ++day) {
    // Each claim starts a new wait, so the clock moves on a full day before each visit.
    at = at.AddDays(1);
    EnterMenuAt(at);
    ASSERT_TRUE(Tap(kClaim)) << day;
  }
  EXPECT_FALSE((*record().gunsList)[3].isLocked);
  EXPECT_FALSE((*record().gunsList)[4].isLocked);
  EXPECT_EQ(record().selectedSkin, 3);
  // The first 100 is the starting gold; the other three terms are what the three claims add, 1100
  // in all.
  EXPECT_EQ(record().PlayerGold, 100 + 100 + 400 + 500);
  // Three days are well past the 24 hour wait, so only the finished week can keep the popup
  // closed.
  EnterMenuAt(at.AddDays(3));
  EXPECT_FALSE(Shown(kPopup)) << "after day 7 no day is ever ready again";
}

TEST_F(DailyReward, AnUnreadableClaimTimeCountsAsNow) {
  store().SetString("sign_up_time", "not a date");
  // Taken as now, the last claim is no time ago, so the 24 hours have not passed and no day is
  // ready.
  EnterMenu();
  EXPECT_FALSE(Shown(kPopup));
  EXPECT_EQ(store().GetString("sign_up_time"), "not a date") << "nothing is stored";
}

}  // namespace
