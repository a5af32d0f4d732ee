/*
 * Checks the values shared by the whole game: their initial state and the reset to it, the
 * internet check that follows the device's reachability, and the quality level worked out from the
 * player's record. These values are static and outlive a test, so the fixture resets them before
 * and after each one, together with the device profile.
 */
#include "core/MConstants.h"

#include <gtest/gtest.h>

#include "core/PlayerDataController.h"
#include "engine/Device.h"
#include "engine/Storage.h"
#include "engine/rendering/QualitySettings.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class GameWideState : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    MConstants::ResetToInitialValues();
    Device::Reset();
    // Storage gets a folder of this test's own, so the player data holder made below does not meet
    // another test's save.
    Storage::SetDataFolder(folder_.Path());
  }
  void TearDown() override {
    Storage::SetDataFolder("");
    Device::Reset();
    MConstants::ResetToInitialValues();
  }
  testing_support::TempFolder folder_;
};

TEST_F(GameWideState, StartsWithTheInitialValuesAndTestsCanPutThemBack) {
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
  EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::MODE1);
  // The numbers do not follow the digits in the names: MODE3_Savanna is 1 and MODE2_Yelling is 2.
  // Code that turns a number into a mode depends on this.
  EXPECT_EQ(static_cast<int>(MConstants::GAME_MODES::MODE3_Savanna), 1);
  EXPECT_EQ(static_cast<int>(MConstants::GAME_MODES::MODE2_Yelling), 2);
  EXPECT_EQ(static_cast<int>(MConstants::GAME_MODES::DINO_MODE), 7);
  EXPECT_EQ(MConstants::MAX_LEVELS, 60);
  EXPECT_EQ(MConstants::tempLevelId, -1);
  EXPECT_EQ(MConstants::Env_1_Night, "HuntingEnv_Green");
  EXPECT_EQ(MConstants::RATE_US,
            "https://play.google.com/store/apps/details?id=com.quorvane.dravelin.fire.pallistrex");

  // A number, a flag, a node reference and two strings are changed, so that the reset is tried on
  // each kind of value.
  Node* target = Make("Target");
  MConstants::CurrentLevelNumber = 44;
  MConstants::isGameOver = true;
  MConstants::LastBulletTarget = target;
  MConstants::Mode1Name = "changed";
  MConstants::SetStoreHost("https://store.example/");
  EXPECT_EQ(MConstants::RATE_US, "https://store.example/store/apps/details?id=com.quorvane.dravelin.fire.pallistrex");
  MConstants::ResetToInitialValues();
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::LastBulletTarget);
  EXPECT_EQ(MConstants::Mode1Name, "CAMPAIGN MODE");
  // Searching backwards from position 0 can match at the very start alone, which makes this a test
  // for the prefix.
  EXPECT_EQ(MConstants::RATE_US.rfind("https://play.google.com/", 0), 0u);
}

TEST_F(GameWideState, InternetFollowsTheDevicesReachability) {
  DeviceProfile p;
  for (auto [reach, online] : {std::pair{NetworkReachability::NotReachable, false},
                               std::pair{NetworkReachability::ReachableViaCarrier, true},
                               std::pair{NetworkReachability::ReachableViaLocalArea, true}}) {
    p.reachability = reach;
    Device::SetProfile(p);
    EXPECT_EQ(MConstants::IsInternetConnection(), online);
  }
}

TEST_F(GameWideState, QualityLevelComesFromDeviceClassAndQualitySetting) {
  // Level 2 is not among the results of the table below, so a change made without a holder would
  // show. This has to run before the holder is created.
  QualitySettings::SetQualityLevel(2);
  MConstants::SetQualitySetting();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2) << "no player-data holder: nothing changes";

  Node* n = Make("Holder");
  auto* holder = n->AddComponent<PlayerDataController>();
  struct Case {
    bool highEnd, highQuality;
    int level;
  };
  // Both flags give 5, either one alone gives 3, and neither gives 1.
  for (const Case c : {Case{true, true, 5}, Case{true, false, 3}, Case{false, true, 3}, Case{false, false, 1}}) {
    holder->playerData.isHighEndDevice = c.highEnd;
    holder->playerData.isHighQuality = c.highQuality;
    MConstants::SetQualitySetting();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.highEnd << c.highQuality;
    EXPECT_FALSE(QualitySettings::LastAppliedExpensiveChanges());
  }
}

}  // namespace
