// An input script plays from the menu scene as a person would: it buys in the armory, equips a gun pair,
// picks a hunting mode, begins its level and comes back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "player/first_person/FirstPersonWeaponSlots.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

TEST(MenuScript, BuysEquipsPicksTheSavannaBeginsItsLevelAndComesBack) {
  testing_support::TempFolder folder;
  Storage::SetDataFolder(folder.Path());
  KeyValueStore::CloseInstance();
  MConstants::ResetToInitialValues();
  LogCapture quiet;
  // The path starts from the source directory, so the test does not depend on the folder it is run
  // from.
  InputScriptResult script = InputScript::Load(std::string(OMBRELUX_SOURCE_DIR) + "/tests/app/scripts/menu_tour.input");
  ASSERT_TRUE(script) << script.error;
  {
    Engine host;
    content::RegisterContent();
    host.LoadSceneNow("UIScene");
    ASSERT_TRUE(PlayerDataController::Instance);
    // A reference into the live record, so the checks below see the script's purchases without
    // loading anything again. It must not be used after the engine's block ends.
    PlayerDataSerializeable& record = PlayerDataController::Instance->playerData;
    // Exactly what the script spends: the check for 0 gold below fails if a purchase is missed or
    // a price changes.
    record.PlayerGold = 2000;
    host.System<InputScriptPlayer>().Play(*script.script);

    ASSERT_TRUE(host.RunUntil([] { return Scenes::ActiveName() == "Island"; }, 16));
    EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::MODE3_Savanna);
    EXPECT_EQ(record.PlayerGold, 0);
    EXPECT_FALSE((*record.characterHatList)[1].isLocked);
    EXPECT_EQ(record.SelectedHat, 1);
    EXPECT_EQ(record.CurrentSelectedPrimaryGun, 2);
    EXPECT_EQ(record.CurrentSelectedSecondaryGun, 0);
    // Gives the newly loaded level two frames before its weapon slots are read; they must hold the
    // same pair, 2 and 0, that the record was given in the menu.
    host.RunFrames(2);
    ASSERT_TRUE(FirstPersonWeaponSlots::instance);
    EXPECT_EQ(FirstPersonWeaponSlots::instance->Gun1, 2);
    EXPECT_EQ(FirstPersonWeaponSlots::instance->Gun2, 0);

    ASSERT_TRUE(host.RunUntil([] { return Scenes::ActiveName() == "UIScene"; }, 8));
    EXPECT_TRUE(host.System<InputScriptPlayer>().finished());
    // A tap that hits nothing does not stop the script, it only leaves a log line, so the whole
    // log is searched.
    for (const auto& line : quiet.Lines()) {
      EXPECT_EQ(line.text.find(" ignored: "), std::string::npos) << "every tap landed: " << line.text;
    }
  }
  // The engine has been destroyed at the end of the block above, before the store and the folder
  // setting go.
  KeyValueStore::CloseInstance();
  Storage::SetDataFolder("");
  MConstants::ResetToInitialValues();
}

}  // namespace
