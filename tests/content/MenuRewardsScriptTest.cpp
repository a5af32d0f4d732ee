/*
 * Plays a whole reward session from timed script commands while the test keeps a running gold
 * total beside it. The commands are built as text, parsed and handed to the player; the test then
 * runs frames to just after a scripted step and compares the record. Script times are absolute, so
 * they are offset by the clock's value at the start, and the checks must follow the script's
 * order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "MenuRewardsFixture.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/platform/LocalNotifications.h"

namespace {

using MenuRewardsScript = testing_support::MenuRewardsTest;

// The menu's rewards taken by a person's taps from an input script: the daily reward, a kill goal,
// the chest, the trophy tab, the store's free gold with a watched video, and the island game, built
// a little and left by its home button.
TEST_F(MenuRewardsScript, ThePlayerCollectsTheMenusRewardsAndBuildsOnTheIsland) {
  // Twelve kills reach the first goal of 10 but not the next one of 40, so this kind pays once.
  store().SetInt("KillCountGANSTER1", 12);
  EnterMenu();
  // Saved before the menu is entered again, so that its second start finds level 3 in the record.
  record().LastUnlockedLevel_Mode1 = 3;
  PlayerDataController::Instance->Save();
  EnterMenu();

  const double t0 = host().clock().unscaledTime;
  const std::vector<std::pair<double, std::string>> lines = {
      {1.0, "click Canvas/DailyReward/ClaimButton"},
      {1.5, "click Canvas/Menus/MainMenu/KillReward/Claim/ClaimButton"},
      {2.0, "click Canvas/Menus/MainMenu/Chest"},
      {4.5, "click Canvas/ChestDialog/OkButton"},
      {5.0, "click Canvas/Menus/MainMenu/TabBar/Trophies"},
      {6.0, "click Canvas/Menus/MainMenu/TabBar/StoreTab"},
      {6.0, "ad earned"},
      {6.5, "click Canvas/Menus/MainMenu/Tabs/StoreTabTab/FreeGoldButton"},
      {13.0, "click Canvas/Popups/CONGRATS_POPUP/OkButton"},
      {14.0, "click Canvas/Menus/MainMenu/TabBar/Campaign"},
      {15.0, "click Canvas/Menus/MainMenu/TapToBuild/Main/BuildButton"},
      {20.0, "touch Canvas/BuildButton for 7"},
      {30.0, "click Canvas/HomeButton"},
  };
  std::string text;
  for (const auto& [at, command] : lines) {
    char time[32];
    // With t0 at 2.5 the first line becomes "3.500 click Canvas/DailyReward/ClaimButton".
    std::snprintf(time, sizeof time, "%.3f ", t0 + at);
    text += time + command + "\n";
  }
  engine::InputScriptResult script = engine::InputScript::Parse(text, "rewards.txt");
  ASSERT_TRUE(script) << script.error;
  // Passes the script's "ad" outcome to the ads kit. It has to arrive before the free gold tap at
  // 6.5, hence the script's line at 6.0.
  engine::InputScriptPlayer::SetAdOutcomeHandler(
      [this](const std::string& outcome) { ads().SetNextRewardedOutcome(outcome); });
  host().System<engine::InputScriptPlayer>().Play(std::move(*script.script));

  int32_t expected = 100;
  // The gold checks wait until 0.2 s after a scripted tap, which is still before the next command
  // can change the total.
  ASSERT_TRUE(RunUntil([&] { return host().clock().unscaledTime > t0 + 1.2; }, 2));
  expected += 100;  // day 1
  EXPECT_EQ(record().PlayerGold, expected);
  ASSERT_TRUE(RunUntil([&] { return host().clock().unscaledTime > t0 + 1.7; }, 1));
  expected += 300;  // ten thugs
  EXPECT_EQ(record().PlayerGold, expected);
  ASSERT_TRUE(RunUntil([&] { return host().clock().unscaledTime > t0 + 4.7; }, 4));
  EXPECT_GE(record().PlayerGold, expected + 500) << "the chest";
  EXPECT_LE(record().PlayerGold, expected + 1000);
  // The chest's amount varies, so the total is taken over from the record and the later steps add
  // to that.
  expected = record().PlayerGold;
  EXPECT_EQ(host().System<engine::LocalNotifications>().scheduled().size(), 1u) << "the next chest's reminder";
  ASSERT_TRUE(RunUntil([&] { return host().clock().unscaledTime > t0 + 5.2; }, 1));
  EXPECT_EQ(engine::Ui::FindByPath("Canvas/Menus/MainMenu/Tabs/TrophiesTab/Scroll/Content/Acquired")->childCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return host().clock().unscaledTime > t0 + 13.2; }, 8));
  expected += 50;  // the free gold
  EXPECT_EQ(record().PlayerGold, expected);

  ASSERT_TRUE(RunUntil([] { return engine::Scenes::ActiveName() == "Island_Env"; }, 6)) << "the island entry";
  // The touch that starts at 20.0 ends at 27.0, before the home button at 30.0, so the build is
  // not cut short.
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::ActiveName() == "UIScene"; }, 20)) << "home";
  EXPECT_EQ(store().GetInt("BeachHutcmp"), 1) << "7 s on the build button build the first object";
  EXPECT_LT(record().PlayerGold, expected - 40) << "its gold was spent";
  EXPECT_EQ(FileRecord().PlayerGold, record().PlayerGold);
  EXPECT_TRUE(host().System<engine::InputScriptPlayer>().finished());
  for (const auto& line : log_.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
