// The menu scene's selection screens, armory, gun popup and settings, driven by clicks on their node
// paths as a person taps them, and what they leave in the record, the save file and the next level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/KeyValueStore.h"
#include "engine/Storage.h"
#include "engine/Clock.h"
#include "engine/audio/Audio.h"
#include "engine/input/Keys.h"
#include "engine/platform/AdsKit.h"
#include "engine/rendering/QualitySettings.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "levels/HudMenuManager.h"
#include "menus/GunSelectionMenu.h"
#include "services/ServicesBootstrap.h"
#include "menus/LevelSelectionMenuManager.h"
#include "player/WeaponController.h"
#include "player/ZRWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"
#include "ContentFixture.h"

using namespace engine;

namespace {

// These prefixes end in a slash so that a child's name can be appended directly. Some are also
// looked up as they stand, for example Shown(kLevels), so path lookup has to accept the trailing
// slash.
constexpr const char* kArmory = "Canvas/Menus/MainMenu/Tabs/ArmoryTab/";
constexpr const char* kLevels = "Canvas/Menus/LevelSelection/";
constexpr const char* kGunPopup = "Canvas/Popups/SECODORY_GUN_SELECTION/";
constexpr const char* kSettings = "Canvas/Popups/SETTING_MENU/";

// Gives the tests a menu scene to open, clicks and label reads by node path, and two views of the
// player's data: Record() for the live one and Saved() for the file. Comparing the two shows
// whether an action was saved or merely applied.
class MenuScreens : public testing_support::ContentTest {
 protected:
  // Loads the menu afresh, even from within a level, so a test can call it repeatedly. The two
  // frames let the scene's components start before anything is clicked.
  void Open() {
    host().LoadSceneNow("UIScene");
    Frames(2);
    ASSERT_TRUE(PlayerDataController::Instance);
  }
  // A reference into the controller's live record: writing through it sets up a case at once but
  // does not touch the save file. Take it again after Restart, which destroys the engine behind
  // it.
  PlayerDataSerializeable& Record() { return PlayerDataController::Instance->playerData; }
  // Expects a real click, so a hidden, missing or disabled button fails here with its path. Tests
  // that want a refused click call Ui::ClickByPath themselves and compare the result.
  void Click(const std::string& path) { EXPECT_EQ(Ui::ClickByPath(path), ClickResult::Clicked) << path; }
  // True when the node and its parents are active; a node that does not exist counts as not shown.
  bool Shown(const std::string& path) {
    Node* n = Ui::FindByPath(path);
    return n && n->activeInHierarchy();
  }
  std::string Text(const std::string& path) {
    Node* n = Ui::FindByPath(path);
    const Label* label = n ? n->GetComponent<Label>() : nullptr;
    // The marker text carries the path into the failure message and spares the callers a null
    // check.
    return label ? label->text : "<no label at " + path + ">";
  }
  /// The record as the save file holds it.
  PlayerDataSerializeable Saved() {
    std::vector<uint8_t> bytes;
    // ReadAll returns an error or nothing, so an empty optional means success. The checks in this
    // helper are EXPECT and not ASSERT because gtest's ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_FALSE(Storage::ReadAll(PlayerDataController::SaveFilePath(), bytes).has_value());
    Result<PlayerDataSerializeable> r = PlayerDataSerializeable::Deserialize(bytes);
    EXPECT_TRUE(r.Ok());
    return r.Ok() ? r.Value() : PlayerDataSerializeable{};
  }
  /// A new process over the same data folder: the start-up scene loads the record and applies it.
  void Restart() {
    // The old engine must be gone before the new one exists; assigning make_unique directly would
    // construct the second while the first still lives. The store is closed and the static
    // constants are reset as well, so that values seen afterwards come from disk and not from the
    // earlier run.
    engine_.reset();
    KeyValueStore::CloseInstance();
    MConstants::ResetToInitialValues();
    engine_ = std::make_unique<Engine>();
    content::RegisterContent();
    host().LoadScene(0);
    Frames(2);
  }
  /// Plays the armory's tab from the campaign tab back (the armory closes and saves), then the selected
  /// campaign level from the play button.
  void PlayCampaignLevel(const char* scene) {
    Click("Canvas/Menus/MainMenu/TabBar/Campaign");
    Click("Canvas/Menus/MainMenu/Tabs/CampaignTab/PlayButton");
    // The play button does not switch scenes at once, so the helper runs frames until the level is
    // active, then two more for the player's components to start.
    ASSERT_TRUE(RunUntil([&] { return Scenes::ActiveName() == scene; }, 3.0));
    Frames(2);
  }
};

// Tests the price from both sides, 1499 and 1500 gold against a price of 1500, then follows the
// purchase through the save file into a campaign level and a hunt. The gun's list index, 2, is the
// number compared at each stage.
TEST_F(MenuScreens, AGunBoughtAtItsPriceIsTheGunTheNextLevelsRigsCarry) {
  Open();
  Record().PlayerGold = 1499;
  Click("Canvas/Menus/MainMenu/TabBar/Armory");
  ASSERT_TRUE(GunSelectionMenu::instance);
  EXPECT_EQ(Text(std::string(kArmory) + "Name"), "Scout Rifle");
  EXPECT_TRUE(Shown(std::string(kArmory) + "Equipped"));

  Click(std::string(kArmory) + "Grid/Item_2");
  EXPECT_EQ(Text(std::string(kArmory) + "Name"), "Marksman M4");
  EXPECT_EQ(Text(std::string(kArmory) + "Buy/Price"), "1500");
  Click(std::string(kArmory) + "Buy/GoldButton");
  EXPECT_EQ(Record().PlayerGold, 1499) << "one gold short buys nothing";
  EXPECT_TRUE((*Record().gunsList)[2].isLocked);

  Record().PlayerGold = 1500;
  Click(std::string(kArmory) + "Buy/GoldButton");
  EXPECT_EQ(Record().PlayerGold, 0) << "a price equal to the gold buys";
  EXPECT_FALSE((*Record().gunsList)[2].isLocked);
  EXPECT_EQ(Record().CurrentSelectedPrimaryGun, 2);
  EXPECT_TRUE(Shown(std::string(kArmory) + "Equipped"));
  EXPECT_FALSE(Shown(std::string(kArmory) + "Buy"));
  EXPECT_EQ(Saved().PlayerGold, 0) << "a purchase saves at once";
  // A second tap that still reached the buy step (a double tap) pays nothing more.
  Record().PlayerGold = 5000;
  // The Buy panel is hidden by now, so the call goes straight to the menu. The record holds 5000
  // again, so a second charge would be affordable and would show.
  GunSelectionMenu::instance->OnBuyItem();
  EXPECT_EQ(Record().PlayerGold, 5000);

  // A top as well; then the campaign level.
  Click(std::string(kArmory) + "SubTabs/Tops");
  Click(std::string(kArmory) + "Grid/Item_1");
  Click(std::string(kArmory) + "Buy/GoldButton");
  EXPECT_EQ(Record().selectedSkin, 1);
  PlayCampaignLevel("Desert01");
  EXPECT_EQ(Saved().CurrentSelectedPrimaryGun, 2);
  EXPECT_EQ(Saved().selectedSkin, 1);
  auto* weapons = host().ActiveScene().Find("Player")->GetComponent<WeaponController>();
  ASSERT_NE(weapons, nullptr);
  EXPECT_EQ(weapons->currentWeaponIndex, 2) << "the level starts with the gun bought";
  EXPECT_TRUE(weapons->WeaponList[2]->node().activeSelf());
  // The third-person model shows the top through a node numbered like it: top 1 switches on
  // Hair_1.
  const Node* hair = host().ActiveScene().Find("Player/ThirdPersonPlayer/Hair_1");
  ASSERT_NE(hair, nullptr);
  EXPECT_TRUE(hair->activeSelf()) << "the top bought is worn";

  // A hunt's first-person rig takes the same gun as its primary, with the record's secondary.
  MConstants::CurrentGameMode = MConstants::GAME_MODES::MODE3_Savanna;
  MConstants::CurrentLevelNumber = 1;
  host().LoadSceneNow("Island");
  Frames(2);
  ASSERT_TRUE(FirstPersonWeaponSlots::instance);
  EXPECT_EQ(FirstPersonWeaponSlots::instance->Gun1, 2);
  // Buying gun 2 replaced the primary alone; the secondary is still the fresh record's gun 1.
  EXPECT_EQ(FirstPersonWeaponSlots::instance->Gun2, 1);
}

// Written as primary and secondary, the pair starts as (0, 1). Equipping gun 3 gives (0, 3), and
// equipping gun 1 again gives (3, 1). The first step drops the secondary and the second drops the
// primary, so a change to the equip rule has to keep both results.
TEST_F(MenuScreens, TheGunPopupEquipsThePairTheLevelsUseAndTheArmoryKeepsIt) {
  Open();
  Record().PlayerGold = 20000;
  Click("Canvas/Menus/MainMenu/Modes/Campaign");
  ASSERT_TRUE(Shown(kLevels));
  Click(std::string(kLevels) + "Play");
  ASSERT_TRUE(Shown(kGunPopup));
  EXPECT_TRUE(Shown(std::string(kGunPopup) + "Front/Guns/Gun_0/Equipped"));
  EXPECT_TRUE(Shown(std::string(kGunPopup) + "Front/Guns/Gun_1/Equipped"));

  // A locked gun: bought in the popup, then equipped; it joins the primary, the older gun goes.
  Click(std::string(kGunPopup) + "Front/Guns/Gun_3");
  EXPECT_TRUE(Shown(std::string(kGunPopup) + "Front/BuyButton"));
  EXPECT_FALSE(Shown(std::string(kGunPopup) + "Front/EquipButton"));
  Click(std::string(kGunPopup) + "Front/BuyButton");
  // 20000 - 3000: buying takes the gold, but the gun joins the pair only with the equip click that
  // follows.
  EXPECT_EQ(Record().PlayerGold, 17000);
  Click(std::string(kGunPopup) + "Front/EquipButton");
  EXPECT_EQ(Record().CurrentSelectedPrimaryGun, 0);
  EXPECT_EQ(Record().CurrentSelectedSecondaryGun, 3);
  EXPECT_FALSE(Shown(std::string(kGunPopup) + "Front/Guns/Gun_1/Equipped")) << "the shotgun was dropped";
  Click(std::string(kGunPopup) + "Front/Guns/Gun_1");
  Click(std::string(kGunPopup) + "Front/EquipButton");
  EXPECT_EQ(Record().CurrentSelectedPrimaryGun, 3);
  EXPECT_EQ(Record().CurrentSelectedSecondaryGun, 1);

  // Opening and closing the armory keeps the pair (its close used to write its own flags back).
  Click("Canvas/Header/Back");  // the popup
  Click("Canvas/Header/Back");  // the level selection
  Click("Canvas/Menus/MainMenu/TabBar/Armory");
  // The armory opens on the primary gun, which is now 3, and not on the first entry or the
  // secondary.
  EXPECT_EQ(Text(std::string(kArmory) + "Name"), (*Record().gunsList)[3].itemName);
  EXPECT_TRUE(Shown(std::string(kArmory) + "Equipped"));
  PlayCampaignLevel("Desert01");
  EXPECT_EQ(Record().CurrentSelectedPrimaryGun, 3);
  EXPECT_EQ(Saved().CurrentSelectedPrimaryGun, 3);
  EXPECT_EQ(host().ActiveScene().Find("Player")->GetComponent<WeaponController>()->currentWeaponIndex, 3);
}

// The armory is open on the hats when another part of the game changes the outfit. Its close must
// save the record as it now stands and not put back the choice it had when it was opened.
TEST_F(MenuScreens, AGrantWhileTheArmoryIsOpenSurvivesItsClose) {
  Open();
  Click("Canvas/Menus/MainMenu/TabBar/Armory");
  Click(std::string(kArmory) + "SubTabs/Hats");
  // An outfit granted as the store's offer grants it: the selection fields, without the flags.
  PlayerDataSerializeable& r = Record();
  for (auto* list : {&r.characterTopList, &r.characterBottomList, &r.characterHatList}) (**list)[2].isLocked = false;
  // Only the selection fields are set, so the armory has to take these as the truth when its own
  // flags disagree with them.
  r.selectedSkin = r.selectedArrow = r.SelectedHat = 2;
  PlayerDataController::Instance->Save();
  Click("Canvas/Menus/MainMenu/TabBar/Campaign");
  EXPECT_EQ(r.selectedSkin, 2);
  EXPECT_EQ(r.selectedArrow, 2);
  EXPECT_EQ(r.SelectedHat, 2);
  EXPECT_EQ(Saved().SelectedHat, 2);
  // Shown again, the armory shows the granted hat as the one worn.
  Click("Canvas/Menus/MainMenu/TabBar/Armory");
  Click(std::string(kArmory) + "SubTabs/Hats");
  EXPECT_EQ(Text(std::string(kArmory) + "Name"), (*r.characterHatList)[2].itemName);
  EXPECT_TRUE(Shown(std::string(kArmory) + "Equipped"));
}

// A video has three outcomes here: skipped, paid while another item is on view, and reported a
// second time. Just the paid one may unlock something, and it must be the item that was on view
// when the video was asked for.
TEST_F(MenuScreens, AVideoUnlocksTheItemItWasAskedForOnceAndOnlyWhenItPays) {
  Open();
  Seconds(1.5);  // the first video fills
  Click("Canvas/Menus/MainMenu/TabBar/Armory");
  Click(std::string(kArmory) + "SubTabs/Bottoms");
  Click(std::string(kArmory) + "Grid/Item_1");
  // The outcome holds for the next video alone. The later request sets none and is paid.
  ASSERT_TRUE(AdsKit::Current().SetNextRewardedOutcome("skipped"));
  Click(std::string(kArmory) + "Buy/VideoButton");
  // Long enough for the video to play out and report its result before the lock is read.
  Seconds(6);
  EXPECT_TRUE((*Record().characterBottomList)[1].isLocked) << "a skipped video grants nothing";

  Seconds(1.5);  // the next video fills
  Click(std::string(kArmory) + "Buy/VideoButton");
  Click(std::string(kArmory) + "Grid/Item_2");  // looking at another item while the video plays
  Seconds(6);
  EXPECT_FALSE((*Record().characterBottomList)[1].isLocked) << "the item the video was asked for";
  EXPECT_TRUE((*Record().characterBottomList)[2].isLocked);
  EXPECT_EQ(Record().selectedArrow, 1);
  EXPECT_EQ(Record().PlayerGold, 100) << "no gold changes hands";
  // Item 2 is on view now, so a report that was applied to the current item would unlock it.
  GunSelectionMenu::instance->OnRewardSuccess(true);  // a late second report of the same video
  EXPECT_TRUE((*Record().characterBottomList)[2].isLocked);
}

// Covers the route from a mode card to the level selection and back, then an environment priced at
// 5000 with 4999 and with 5000 gold. The short case opens the out-of-cash popup, the exact one the
// unlock popup.
TEST_F(MenuScreens, AHuntingModeAndABoughtEnvironmentAreChosenAndLoaded) {
  Open();
  Record().PlayerGold = 4999;
  Click("Canvas/Menus/MainMenu/Modes/Hunting");
  Click("Canvas/Menus/ModeSelectMenu/Cards/Flying/PlayButton");
  EXPECT_TRUE(Shown("Canvas/ModeLoading"));
  // The overlay lasts about 4 s on the way in, and the level selection is checked once it has
  // gone.
  Seconds(4.1);
  EXPECT_FALSE(Shown("Canvas/ModeLoading"));
  ASSERT_TRUE(Shown(kLevels));
  EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::MODE4_FLYING);
  EXPECT_EQ(Text(std::string(kLevels) + "Title"), "FLYING MODE");
  // Back to the mode menu shows the overlay for 5 s; the card then opens the level selection again.
  Click("Canvas/Header/Back");
  EXPECT_TRUE(Shown("Canvas/ModeLoading"));
  Seconds(5.1);
  EXPECT_FALSE(Shown("Canvas/ModeLoading"));
  Click("Canvas/Menus/ModeSelectMenu/Cards/Flying/PlayButton");
  Seconds(4.1);
  ASSERT_TRUE(Shown(kLevels));
  EXPECT_TRUE(Shown(std::string(kLevels) + "Environments/Env_2/Lock"));
  EXPECT_EQ(Text(std::string(kLevels) + "Environments/Env_2/Lock/Price"), "5000");

  Click(std::string(kLevels) + "Environments/Env_2/PlayButton");
  ASSERT_TRUE(Shown("Canvas/Popups/OUT_OF_CASH"));
  // The amount still missing, 5000 - 4999 = 1, while Total shows the gold in hand.
  EXPECT_EQ(Text("Canvas/Popups/OUT_OF_CASH/Required"), "1");
  EXPECT_EQ(Text("Canvas/Popups/OUT_OF_CASH/Total"), "4999");
  Click("Canvas/Popups/OUT_OF_CASH/Close");
  EXPECT_TRUE(Shown(kGunPopup)) << "closed over the level selection it hands back to the gun popup";
  Click(std::string(kGunPopup) + "Close");

  Record().PlayerGold = 5000;
  Click(std::string(kLevels) + "Environments/Env_2/PlayButton");
  ASSERT_TRUE(Shown("Canvas/Popups/ENV_UNLOCK_POPUP"));
  EXPECT_EQ(Text("Canvas/Popups/ENV_UNLOCK_POPUP/Price"), "5000");
  Click("Canvas/Popups/ENV_UNLOCK_POPUP/Confirm");
  EXPECT_EQ(Record().PlayerGold, 0);
  // Environment numbers start at 1 and the list at 0, so Env_2 is entry 1.
  EXPECT_FALSE((*Record().envioronmentList)[1].isLocked);
  EXPECT_FALSE(Saved().envioronmentList->at(1).isLocked);
  EXPECT_TRUE(Shown("Canvas/Popups/LOADING"));
  // The gold is refilled so that a second payment could succeed; with 0 left, the check would pass
  // for want of money.
  Record().PlayerGold = 5000;
  Ui::FindByPath(std::string(kLevels) + "Environments")->CallMethod("UnlockEnviornment");  // a late second confirm
  EXPECT_EQ(Record().PlayerGold, 5000) << "paid once";
  ASSERT_TRUE(RunUntil([&] { return Scenes::ActiveName() == "DeadLand"; }, 1.0));
  // DeadLand is also the desert mode's scene, so the scene name alone would not show that the
  // flying mode was kept.
  EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::MODE4_FLYING) << "the mode chosen before stays";
  Frames(2);
  EXPECT_TRUE(FirstPersonWeaponSlots::instance);
}

// Walks the other four cards through level selection, gun popup and loading to the scene. The
// title and mode are checked before Play is pressed, so a failure shows whether the card or the
// scene choice is wrong. Flying has its own test above.
TEST_F(MenuScreens, EveryModeCardLeadsToItsLevelSelectionAndPlaysInItsScene) {
  const struct {
    const char* card;
    MConstants::GAME_MODES mode;
    const char* title;
    const char* scene;
  } cases[] = {
      {"Savanna", MConstants::GAME_MODES::MODE3_Savanna, "SAVANNA FOREST", "Island"},
      {"Desert", MConstants::GAME_MODES::MODE2_Yelling, "YELLING DESERT", "DeadLand"},
      {"UnderWater", MConstants::GAME_MODES::MODE5_UNDERWATER, "UNDER WATER MODE", "UnderWater"},
      {"Forest", MConstants::GAME_MODES::MODE1, "CAMPAIGN MODE", "Desert01"},
  };
  // Open() at the top of the loop brings the menu back from the level the previous card loaded.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    Open();
    Click("Canvas/Menus/MainMenu/Modes/Hunting");
    Click(std::string("Canvas/Menus/ModeSelectMenu/Cards/") + c.card + "/PlayButton");
    // The limit of 5 leaves room for the loading overlay of about 4 s.
    ASSERT_TRUE(RunUntil([&] { return Shown(kLevels); }, 5.0));
    EXPECT_EQ(MConstants::CurrentGameMode, c.mode);
    EXPECT_EQ(Text(std::string(kLevels) + "Title"), c.title);
    Click(std::string(kLevels) + "Play");
    Click(std::string(kGunPopup) + "Front/PlayButton");
    EXPECT_TRUE(Shown("Canvas/Popups/LOADING"));
    ASSERT_TRUE(RunUntil([&] { return Scenes::ActiveName() == c.scene; }, 3.0));
  }
}

// Level 12 is offered through a video while the record stands at level 1. A paid video must move
// both the record and MConstants to 12, because the later scene load is expected to follow that
// choice.
TEST_F(MenuScreens, ACampaignLevelIsTriedByAVideoAndPlayedFromTheGunPopup) {
  Open();
  Seconds(1.5);
  Click("Canvas/Menus/MainMenu/Modes/Campaign");
  EXPECT_EQ(MConstants::CurrentLevelNumber, 1);
  ASSERT_TRUE(AdsKit::Current().SetNextRewardedOutcome("skipped"));
  Click(std::string(kLevels) + "Grid/Viewport/Content/Page1/Level_12/TryButton");
  Seconds(6);
  // Checked before the second video, since from then on 12 is the right value.
  EXPECT_EQ(Record().currentSelectLevel, 1) << "a skipped video changes nothing";
  Seconds(1.5);  // the next video fills
  Click(std::string(kLevels) + "Grid/Viewport/Content/Page1/Level_12/TryButton");
  Seconds(6);
  EXPECT_EQ(Record().currentSelectLevel, 12);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 12);
  Click(std::string(kLevels) + "Play");
  Click(std::string(kGunPopup) + "Front/PlayButton");
  ASSERT_TRUE(RunUntil([&] { return Scenes::ActiveName() == "BeachSide"; }, 3.0)) << "level 12 is in chapter 2";
  EXPECT_EQ(MConstants::CurrentLevelNumber, 12);
}

// A stored level of 70 is beyond the campaign's 60, so opening the selection corrects it to 60 and
// shows page 4. From there the arrows are tested at both ends, pages 4 and 1.
TEST_F(MenuScreens, TheLevelSelectionPagesToTheLevelAndItsArrowsStopAtTheEnds) {
  Open();
  Record().currentSelectLevel = 70;
  Click("Canvas/Menus/MainMenu/Modes/Campaign");
  EXPECT_EQ(Record().currentSelectLevel, 60) << "pulled back to the campaign's count";
  EXPECT_EQ(MConstants::CurrentLevelNumber, 60);
  auto* levels = Ui::FindByPath(kLevels)->GetComponent<LevelSelectionMenuManager>();
  EXPECT_EQ(levels->_currentLevelsPage, 4);
  // Called directly because Click() would count the refusal as a failure. The arrow has to be
  // disabled at the last page, not merely without effect.
  EXPECT_EQ(Ui::ClickByPath(std::string(kLevels) + "ArrowRight"), ClickResult::NotInteractable);
  for (int page : {3, 2, 1}) {
    Click(std::string(kLevels) + "ArrowLeft");
    EXPECT_EQ(levels->_currentLevelsPage, page);
  }
  EXPECT_EQ(Ui::ClickByPath(std::string(kLevels) + "ArrowLeft"), ClickResult::NotInteractable);

  // The device back key quits from this menu as from the others.
  EXPECT_FALSE(host().quitRequested());
  Keys::Tap(Key::Escape);
  // The key tap is seen by the menu when frames run, so the quit request is read after them.
  Frames(2);
  EXPECT_TRUE(host().quitRequested());
}

// Changes sound, quality and sensitivity through the settings popup, then restarts to show that
// all three were written, applied at start-up and shown again by the controls.
TEST_F(MenuScreens, SettingsAreSavedAndReadBackAfterARestart) {
  Open();
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
  Click("Canvas/Header/Settings");
  ASSERT_TRUE(Shown(kSettings));
  Record().SensivityValue = 0.1f;
  // The slider reads the record when the popup opens, so the popup is closed and opened again
  // after the value was changed behind it.
  Click("Canvas/Header/Back");
  Click("Canvas/Header/Settings");
  auto* slider = Ui::FindByPath(std::string(kSettings) + "Sensitivity")->GetComponent<Slider>();
  // A stored 0.1 is below the slider's floor and shows as 0.3. The game uses 0.3 too, but the
  // record is not rewritten just because the popup was opened.
  EXPECT_FLOAT_EQ(slider->value(), 0.3f) << "the slider opens at the floor";
  EXPECT_FLOAT_EQ(HudMenuManager::sensitivity, 0.3f);
  EXPECT_FLOAT_EQ(Record().SensivityValue, 0.1f) << "the record keeps its value until the slider moves";

  Click(std::string(kSettings) + "Sound");
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  EXPECT_FALSE(Record().isSoundOn);
  EXPECT_TRUE(Shown(std::string(kSettings) + "Sound/SoundOff"));
  Click(std::string(kSettings) + "Quality");
  EXPECT_TRUE(Shown(std::string(kSettings) + "QualityDialog/HighQualityWarning"));
  // With the time scale at 0, a dialog timed by game time would stay open. It has to close after
  // about 1 s of real time.
  Time::SetTimeScale(0);
  Seconds(1.1);  // real time goes on while the game stands still
  EXPECT_FALSE(Shown(std::string(kSettings) + "QualityDialog"));
  EXPECT_TRUE(Record().isHighQuality);
  // Put back to normal before the rest of the test, which restarts and loads scenes.
  Time::SetTimeScale(1);
  // Setting the value runs the slider's change handling, which writes the record. No save is
  // called here, so the restart below also proves that the settings save themselves.
  slider->SetValue(2.0f);  // a drag of the slider
  EXPECT_FLOAT_EQ(Record().SensivityValue, 2.0f);

  Restart();
  ASSERT_TRUE(PlayerDataController::Instance);
  EXPECT_FALSE(Record().isSoundOn);
  EXPECT_TRUE(Record().isHighQuality);
  EXPECT_FLOAT_EQ(Record().SensivityValue, 2.0f);
  EXPECT_EQ(AudioListener::Volume(), 0.0f) << "the start-up applies the saved sound";
  // The expected level depends on the device class stored in the record: 5 on a high-end device,
  // otherwise 3.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), Record().isHighEndDevice ? 5 : 3) << "high quality counts";
  host().LoadSceneNow("UIScene");
  Frames(1);
  Click("Canvas/Header/Settings");
  EXPECT_FALSE(Ui::FindByPath(std::string(kSettings) + "Sound")->GetComponent<Toggle>()->isOn());
  EXPECT_TRUE(Ui::FindByPath(std::string(kSettings) + "Quality")->GetComponent<Toggle>()->isOn());
  // Looked up anew because the earlier slider pointer belonged to the engine that Restart
  // destroyed.
  EXPECT_FLOAT_EQ(Ui::FindByPath(std::string(kSettings) + "Sensitivity")->GetComponent<Slider>()->value(), 2.0f);
}

// The analytics line is the evidence of a paid play. The log keeps growing during the test, so its
// absence must be checked before the second, paid video puts it there.
TEST_F(MenuScreens, ADinosaurCardPlayedByVideoIsReportedWhenTheVideoPays) {
  Open();
  // Opening the menu scene directly does not go through the start-up, so the services are made
  // here.
  ServicesBootstrap::Ensure();  // the analytics facade the start-up makes
  Seconds(1.5);
  const std::string card = "Canvas/Menus/MainMenu/Tabs/DinoTab/Cards/Level_2/";
  Click("Canvas/Menus/MainMenu/TabBar/Dino");
  ASSERT_TRUE(AdsKit::Current().SetNextRewardedOutcome("skipped"));
  Click(card + "VideoButton");
  EXPECT_FALSE(log_.Contains("RD_BeachSide")) << "asking for the video is not a paid play";
  Seconds(6);
  EXPECT_FALSE(log_.Contains("RD_BeachSide"));
  // A skipped video must not start the level either, so the loading popup stays closed.
  EXPECT_FALSE(Shown("Canvas/Popups/LOADING"));
  Seconds(1.5);
  Click(card + "VideoButton");
  Seconds(5.5);
  EXPECT_TRUE(log_.Contains("RD_BeachSide"));
  EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::DINO_MODE);
  ASSERT_TRUE(RunUntil([&] { return Scenes::ActiveName() == "BeachSide"; }, 3.0));
}

// Shrinks the tops to 2 and the hats to 1, with hat 5 selected, to show that the armory takes its
// counts from the record. Browsing past either end must stay on an item the list holds.
TEST_F(MenuScreens, AnOldRecordWithShorterListsShowsWhatItHoldsAndThePreviousButtonStopsAtTheFirst) {
  Open();
  // A record saved before the armory offered as many tops and hats (only guns are added on load).
  Record().characterTopList->resize(2);
  Record().characterHatList->resize(1);
  Record().SelectedHat = 5;
  Click("Canvas/Menus/MainMenu/TabBar/Armory");
  Click(std::string(kArmory) + "SubTabs/Tops");
  const std::vector<bool> shown = {Shown(std::string(kArmory) + "Grid/Item_0"), Shown(std::string(kArmory) + "Grid/Item_1"),
                                   Shown(std::string(kArmory) + "Grid/Item_2"), Shown(std::string(kArmory) + "Grid/Item_3")};
  // Comparing the four cells as one value shows the whole pattern when it fails: two held tops are
  // visible, the other two cells are hidden.
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
  Click(std::string(kArmory) + "Previous");
  EXPECT_EQ(Text(std::string(kArmory) + "Name"), (*Record().characterTopList)[0].itemName) << "no item before the first";
  Click(std::string(kArmory) + "Next");
  EXPECT_EQ(Text(std::string(kArmory) + "Name"), (*Record().characterTopList)[1].itemName);
  Click(std::string(kArmory) + "Previous");
  EXPECT_EQ(Text(std::string(kArmory) + "Name"), (*Record().characterTopList)[0].itemName);
  Click(std::string(kArmory) + "SubTabs/Hats");
  // Hat 5 is outside a list of one, so the armory falls back to showing hat 0.
  EXPECT_EQ(Text(std::string(kArmory) + "Name"), (*Record().characterHatList)[0].itemName) << "a hat the list lacks";
  Click(std::string(kArmory) + "Next");  // item 1, which this list does not hold
  EXPECT_EQ(Text(std::string(kArmory) + "Name"), (*Record().characterHatList)[0].itemName);
  Click("Canvas/Menus/MainMenu/TabBar/Campaign");
  // Showing hat 0 in its place must not be saved as a choice: the out-of-range 5 is still there
  // after the armory closes.
  EXPECT_EQ(Record().SelectedHat, 5) << "looking is no choice";
}

// Two checks stand between an environment's button and its scene: an entry with the matching ID,
// and enough gold at the moment of confirming.
TEST_F(MenuScreens, AnEnvironmentOpensOnlyByItsOwnEntryAndIsPaidOnlyWhileTheGoldCoversIt) {
  Open();
  Click("Canvas/Menus/MainMenu/Modes/Campaign");
  // The entry where environment 2 would stand belongs to another id: nothing says 2 is open.
  (*Record().envioronmentList)[1].ID = 7;
  Click(std::string(kLevels) + "Environments/Env_2/PlayButton");
  // Gives a wrongly started load time to show itself before the scene name is checked.
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/Popups/LOADING"));
  EXPECT_EQ(Scenes::ActiveName(), "UIScene");
  EXPECT_TRUE(log_.Contains("no environment 2"));

  Record().PlayerGold = 10000;
  Click(std::string(kLevels) + "Environments/Env_3/PlayButton");
  ASSERT_TRUE(Shown("Canvas/Popups/ENV_UNLOCK_POPUP"));
  // The popup was opened with 10000 gold, exactly the price. Taking one away while it is open
  // makes the confirm step compare again: nothing is paid, entry 2 stays locked and the popup
  // names the 1 gold missing.
  Record().PlayerGold = 9999;  // spent meanwhile
  Click("Canvas/Popups/ENV_UNLOCK_POPUP/Confirm");
  EXPECT_EQ(Record().PlayerGold, 9999);
  EXPECT_TRUE((*Record().envioronmentList)[2].isLocked);
  EXPECT_TRUE(Shown("Canvas/Popups/OUT_OF_CASH"));
  EXPECT_EQ(Text("Canvas/Popups/OUT_OF_CASH/Required"), "1");
}

}  // namespace
