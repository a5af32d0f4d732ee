/*
 * Plays the island-building game from its menu entry and checks where gold and building progress
 * end up. Tests go in through EnterIsland, and most then hold the build button, which drains gold
 * while the current object's progress falls. The outcome is compared between the live controller,
 * the key-value store, the player record and, where leaving the scene matters, the saved file. The
 * game() and object() helpers look things up afresh on each call, so they work only while the
 * island scene is loaded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MenuRewardsFixture.h"
#include "engine/rendering/MeshRenderer.h"
#include "menus/Island.h"
#include "menus/IslandBuildController.h"
#include "menus/IslandObjectToReveal.h"

using engine::Node;

namespace {

constexpr const char* kBuild = "Canvas/BuildButton";

class IslandGame : public testing_support::MenuRewardsTest {
 protected:
  // The menu with `gold` and campaign level 3 open, then the island game through its menu entry.
  void EnterIsland(int32_t gold) {
    EnterMenu();
    record().PlayerGold = gold;
    record().LastUnlockedLevel_Mode1 = 3;
    // Saving first keeps the gold and the open level even if entering the menu again reads the
    // record from the file.
    PlayerDataController::Instance->Save();
    EnterMenu();  // the entry reads the record on its first frame
    ASSERT_TRUE(Shown("Canvas/Menus/MainMenu/TapToBuild/Main"));
    ASSERT_TRUE(Tap("Canvas/Menus/MainMenu/TapToBuild/Main/BuildButton"));
    EXPECT_TRUE(Shown("Canvas/Popups/LOADING"));
    ASSERT_TRUE(RunUntil([] { return engine::Scenes::ActiveName() == "Island_Env"; }, 4));
    Frames(2);
    ASSERT_TRUE(IslandBuildController::Instance);
  }
  IslandBuildController& game() { return *IslandBuildController::Instance; }
  // The path is relative to "Islands/", as in "Beach/Hut", and must name an existing node with
  // this component, because the lookup is dereferenced directly.
  IslandObjectToReveal& object(const char* path) {
    return *engine::Ui::FindByPath(std::string("Islands/") + path)->GetComponent<IslandObjectToReveal>();
  }
  // A finger on the build button for `seconds` (the button may hide under it: out of gold, island done).
  void Hold(double seconds) {
    // A failed ASSERT returns only from the function it stands in, so a press that misses skips
    // the wait and the release, and the calling test goes on.
    ASSERT_EQ(engine::Ui::PointerDownByPath(kBuild), engine::ClickResult::Clicked);
    Seconds(seconds);
    engine::Ui::PointerUpByPath(kBuild);
  }
};

TEST_F(IslandGame, HoldingBuildSpendsGoldAndBuildsAndTheSpentGoldStaysSpentHoweverThePlayerLeaves) {
  EnterIsland(1000);
  EXPECT_TRUE(record().isTapToBuildTutorialDone);
  EXPECT_EQ(Count("BuildTut"), 1);
  EXPECT_EQ(TextAt("Canvas/Gold"), "1000");
  EXPECT_TRUE(Shown(kBuild));
  EXPECT_FALSE(Shown("Canvas/FreeGoldButton"));
  IslandObjectToReveal& hut = object("Beach/Hut");
  ASSERT_EQ(engine::Ui::FindByPath("Islands/Beach")->GetComponent<Island>()->currentIslandObject.Get(), &hut);
  EXPECT_FALSE(Shown("Islands/Beach/Palms/Model")) << "later objects wait their turn";

  // Half a second spends its drain and builds nothing: the object starts building a second after the press.
  Hold(0.5);
  // Gold drains from the moment of the press at 7.5 a second, so 0.5 s costs 3.75; the tolerance
  // absorbs whole-frame steps.
  EXPECT_NEAR(game().goldAmmount, 1000 - 3.75, 0.2);
  // Progress counts down from 2, untouched, to 1, finished. Exactly 2 here shows that gold is
  // spent before any building begins.
  EXPECT_FLOAT_EQ(hut.progressValue, 2.0f);

  // Held on, the hut fills from 2 down to 1 and the palms come next.
  Hold(7.0);
  EXPECT_EQ(store().GetInt("BeachHutcmp"), 1);
  EXPECT_EQ(engine::Ui::FindByPath("Islands/Beach")->GetComponent<Island>()->currentIslandObject.Get(),
            &object("Beach/Palms"));
  EXPECT_TRUE(Shown("Islands/Beach/Palms/Model"));
  EXPECT_EQ(Count("OBJECT_CMP"), 1);
  Seconds(1.5);  // released: the palms go idle and their progress is stored
  const double left = game().goldAmmount;
  // The two holds add up to 7.5 s, about 56 gold at 7.5 a second, which leaves roughly 943 and
  // clears the looser bound of 950.
  EXPECT_LT(left, 1000 - 50);
  EXPECT_EQ(record().PlayerGold, static_cast<int32_t>(std::floor(left))) << "the spent gold reaches the record";
  EXPECT_LT(store().GetFloat("BeachPalmsProgress"), 2.0f) << "partial building is stored";

  // Held once more, then the scene is left some other way than the home button, mid-build.
  ASSERT_EQ(engine::Ui::PointerDownByPath(kBuild), engine::ClickResult::Clicked);
  Seconds(2.5);
  // Both values are taken before the scene goes, while its objects still exist. The finger stays
  // down, so building may run on until the unload; gold and progress only fall as it does, which
  // is why the stored values are compared with "at most" and not with equality.
  const double during = game().goldAmmount;
  const float palms = object("Beach/Palms").progressValue;
  engine::Scenes::LoadAsync("UIScene");
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::ActiveName() == "UIScene"; }, 2));
  EXPECT_LE(record().PlayerGold, static_cast<int32_t>(std::floor(during)));
  EXPECT_EQ(FileRecord().PlayerGold, record().PlayerGold);
  EXPECT_LE(store().GetFloat("BeachPalmsProgress"), palms) << "the building paid for is kept with it";
  EXPECT_EQ(FileInt("BeachHutcmp"), 1);
}

TEST_F(IslandGame, ACompletedIslandUnlocksTheNextAndTheViewMovesOnToIt) {
  EnterIsland(1000);
  Island& beach = *engine::Ui::FindByPath("Islands/Beach")->GetComponent<Island>();
  Island& harbour = *engine::Ui::FindByPath("Islands/Harbour")->GetComponent<Island>();
  EXPECT_FALSE(harbour.canBuild);
  // The renderer is kept so that the same ground can be compared before and after the unlock.
  auto* ground = engine::Ui::FindByPath("Islands/Harbour/Ground")->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(ground->sharedMaterials()[0], game().blackMaterial) << "a locked island shows in black";
  EXPECT_FALSE(Shown("Islands/Harbour/Warehouse/Model"));

  // One press is held for the whole island. At 7.5 gold a second even the full 40 s limit costs
  // 300, so the 1000 gold cannot run out first.
  ASSERT_EQ(engine::Ui::PointerDownByPath(kBuild), engine::ClickResult::Clicked);
  ASSERT_TRUE(RunUntil([&] { return beach.isIslandCompleted; }, 40));
  EXPECT_EQ(store().GetInt("Beachcmp"), 1);
  EXPECT_EQ(store().GetInt("MissionCountBUILD_ISLAND"), 1);
  EXPECT_EQ(Count("BeachCMP"), 1);
  EXPECT_TRUE(Shown("Canvas/BuildComplete"));
  EXPECT_TRUE(Shown("Canvas/Confetti"));
  EXPECT_FALSE(Shown(kBuild)) << "nothing left to build here";
  engine::Ui::PointerUpByPath(kBuild);

  // Two waits, because the change comes in two steps: within 5.2 s the harbour becomes the
  // current, buildable island, and the view then needs about another second to reach its
  // positionValueX.
  Seconds(5.2);
  EXPECT_EQ(game().currentIsland.Get(), &harbour);
  EXPECT_TRUE(harbour.canBuild);
  EXPECT_NE(ground->sharedMaterials()[0], game().blackMaterial);
  Seconds(1.2);
  EXPECT_FLOAT_EQ(game().targetMain->transform.position().x, harbour.positionValueX) << "the view moved over";
  EXPECT_TRUE(Shown("Canvas/PrevButton"));
  EXPECT_EQ(record().PlayerGold, static_cast<int32_t>(std::floor(game().goldAmmount)));
}

TEST_F(IslandGame, TheHomeButtonWritesTheWholeGoldEvenAboveWhatAFloatHoldsExactly) {
  // A float has 24 significant bits, so above 16,777,216 it cannot hold every whole number:
  // 20,000,001 would turn into 20,000,000 on its way to the record. The second row covers the
  // fraction, with 123.7 in hand written as 123.
  struct Case {
    int32_t gold;
    double inHand;
    int32_t written;
  } cases[] = {{20'000'001, 20'000'001, 20'000'001}, {500, 123.7, 123}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    EnterIsland(c.gold);
    EXPECT_EQ(TextAt("Canvas/Gold"), std::to_string(c.gold));
    // Set directly instead of by holding the button, so the amount in hand does not depend on
    // frame timing.
    game().goldAmmount = c.inHand;
    ASSERT_TRUE(Tap("Canvas/HomeButton"));
    ASSERT_TRUE(RunUntil([] { return engine::Scenes::ActiveName() == "UIScene"; }, 2));
    EXPECT_EQ(record().PlayerGold, c.written);
    EXPECT_EQ(FileRecord().PlayerGold, c.written);
  }
}

TEST_F(IslandGame, OutOfGoldTheFreeGoldVideoAddsToTheGoldAtOnce) {
  EnterIsland(10);
  Hold(2.0);  // 10 gold last 1.33 s of holding
  // The 2 s hold would cost 15 gold with only 10 in hand, so an exact 0 shows that the drain stops
  // there and never goes negative.
  EXPECT_EQ(game().goldAmmount, 0);
  EXPECT_TRUE(Shown("Canvas/OutOfGoldTutorial")) << "the first time, the hint";
  EXPECT_EQ(store().GetInt("IsFirstTimeDone"), 1);
  EXPECT_EQ(engine::Ui::FindByPath("Canvas/OutOfGoldTutorial/HomeButton") != nullptr, true) << "the way home goes with it";
  EXPECT_FALSE(Shown(kBuild));
  EXPECT_EQ(record().PlayerGold, 0);

  // Another ad still on screen must be gone first, so that the outcome set next belongs to the
  // video this test starts.
  ASSERT_TRUE(RunUntil([&] { return ads().IsRewardedReady() && !ads().showingFullscreen(); }, 3));
  ads().SetNextRewardedOutcome("earned");
  game().OnGetFreeGold();
  ASSERT_TRUE(ads().showingFullscreen());
  ASSERT_TRUE(RunUntil([&] { return !ads().showingFullscreen(); }, 10));
  Frames(1);
  EXPECT_EQ(game().goldAmmount, 500);
  EXPECT_EQ(record().PlayerGold, 500) << "the video's gold is kept at once";
  EXPECT_TRUE(Shown(kBuild));
  EXPECT_EQ(Count("RD_COINBUILD"), 1);
}

TEST_F(IslandGame, TheResetClearsOnlyTheIslandGamesOwnState) {
  EnterIsland(700);
  Hold(7.0);
  ASSERT_EQ(store().GetInt("BeachHutcmp"), 1);
  // These two keys lie outside the island game and are planted so that the reset has something it
  // must leave alone.
  store().SetInt("userConsent", 1);
  store().SetInt("MissionCountWATCH_AD", 2);
  // Once released, the palms go idle and store their progress, which gives the later
  // BeachPalmsProgress check a key to see removed. The gold is read after this pause too, when
  // spending has stopped.
  Seconds(1.5);
  const int32_t gold = record().PlayerGold;
  engine::Ui::FindByPath("IslandBuildController")->CallMethod("OnReset");
  EXPECT_FALSE(store().HasKey("BeachHutcmp"));
  EXPECT_FALSE(store().HasKey("BeachPalmsProgress"));
  EXPECT_EQ(store().GetInt("userConsent"), 1) << "the ads consent is not the island's";
  EXPECT_EQ(store().GetInt("MissionCountWATCH_AD"), 2);
  EXPECT_EQ(record().PlayerGold, gold) << "no gold for a reset";
  // The live object returns to 2 along with the stored keys, and the hut is current again without
  // a scene reload.
  EXPECT_FLOAT_EQ(object("Beach/Hut").progressValue, 2.0f);
  EXPECT_EQ(engine::Ui::FindByPath("Islands/Beach")->GetComponent<Island>()->currentIslandObject.Get(), &object("Beach/Hut"));
}

}  // namespace
