// The built-in player in the real menu scene: it shops in the armory with the gold it has, through the
// armory's buttons, before it plays; outside the campaign it takes the mode and level screens into the
// level of its mode, and leaves a way still locked to the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "content/Content.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/input/InputSystem.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

using Mode = MConstants::GAME_MODES;

class AutoplayerMenus : public testing::Test {
 protected:
  void SetUp() override { Start(); }
  /// A fresh record and the menu scene on its own, with the autoplayer.
  void Start() {
    player_.reset();
    host_.reset();
    folder_ = std::make_unique<testing_support::TempFolder>();
    Storage::SetDataFolder(folder_->Path());
    KeyValueStore::CloseInstance();
    MConstants::ResetToInitialValues();
    content::RegisterContent();
    host_ = std::make_unique<Engine>();
    host_->LoadSceneNow("UIScene");
    player_ = std::make_shared<Autoplayer>();
    host_->System<InputSystem>().AddDriver(player_);
  }
  void TearDown() override {
    player_.reset();
    host_.reset();
    KeyValueStore::CloseInstance();
    Storage::SetDataFolder("");
    MConstants::ResetToInitialValues();
  }
  PlayerDataSerializeable& Record() { return PlayerDataController::Instance->playerData; }
  bool RunUntilScene(const char* scene, double seconds) {
    return host_->RunUntil([&] { return Scenes::ActiveName() == scene; }, seconds);
  }

  LogCapture quiet_;
  std::unique_ptr<testing_support::TempFolder> folder_;
  std::unique_ptr<Engine> host_;
  std::shared_ptr<Autoplayer> player_;
};

TEST_F(AutoplayerMenus, BuysTheCheapestNextItemsItCanAffordThenPlaysTheCampaignWearingThem) {
  Record().PlayerGold = 2100;
  ASSERT_TRUE(RunUntilScene("Desert01", 60));
  const std::vector<Autoplayer::Purchase>& bought = player_->purchases();
  ASSERT_EQ(bought.size(), 3u);
  EXPECT_EQ(bought[0].kind, "hat");
  EXPECT_EQ(bought[0].price, 500);
  EXPECT_EQ(bought[1].kind, "bottom");
  EXPECT_EQ(bought[2].kind, "top");
  EXPECT_EQ(Record().PlayerGold, 200);
  EXPECT_EQ(Record().SelectedHat, 1);
  EXPECT_EQ(Record().selectedArrow, 1);
  EXPECT_EQ(Record().selectedSkin, 1);
  EXPECT_EQ(player_->DescribePurchases(),
            "armory: visited 1 time, bought " + bought[0].item + " (hat) for 500, " + bought[1].item +
                " (bottom) for 600, " + bought[2].item + " (top) for 800 gold");
  host_->RunFrames(2);
  const Node* hair = host_->ActiveScene().Find("Player/ThirdPersonPlayer/Hair_1");
  ASSERT_NE(hair, nullptr);
  EXPECT_TRUE(hair->activeSelf()) << "the level's rig wears the top bought";
}

TEST_F(AutoplayerMenus, ANewGunIsBoughtOnceItIsTheCheapestNextItemAndIsTheLevelsGun) {
  // Every outfit piece cheaper than the gun is owned already.
  for (auto* list : {&Record().characterTopList, &Record().characterBottomList, &Record().characterHatList}) {
    for (PlayerItemData& item : **list) item.isLocked = item.UnlockPrice > 1500;
  }
  Record().PlayerGold = 1500;
  ASSERT_TRUE(RunUntilScene("Desert01", 60));
  ASSERT_EQ(player_->purchases().size(), 1u);
  EXPECT_EQ(player_->purchases()[0].kind, "gun");
  EXPECT_EQ(Record().CurrentSelectedPrimaryGun, 2);
  host_->RunFrames(2);
  EXPECT_EQ(player_->purchases()[0].item, (*Record().gunsList)[2].itemName);
}

TEST_F(AutoplayerMenus, TakesTheModeScreensIntoItsModeOrLeavesALockedWayToTheRun) {
  const struct {
    Mode mode;
    const char* scene;  // nullptr: the way is locked on a fresh record
  } cases[] = {
      {Mode::MODE3_Savanna, "Island"},
      {Mode::MODE5_UNDERWATER, "UnderWater"},
      {Mode::EXPERT_MODE, "HuntingEnv_Green"},
      {Mode::MODE2_Yelling, nullptr},
      {Mode::MODE4_FLYING, nullptr},
      {Mode::DINO_MODE, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Start();
    int lockedWayIns = 0;
    player_->SetMode(c.mode, [&] { ++lockedWayIns; });
    if (c.scene) {
      ASSERT_TRUE(RunUntilScene(c.scene, 60));
      EXPECT_EQ(MConstants::CurrentGameMode, c.mode);
      EXPECT_EQ(lockedWayIns, 0);
    } else {
      host_->RunSeconds(12);
      EXPECT_EQ(lockedWayIns, 1) << "once per visit";
      EXPECT_EQ(Scenes::ActiveName(), "UIScene") << "nothing loaded by the menus";
    }
  }
}

}  // namespace
