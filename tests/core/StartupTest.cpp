/*
 * Plays the start of the game in a test host: a player-data holder is made, a splash or another
 * start-up component is put beside it, and frames run until a scene opens or a setting changes.
 * The holder comes first because the splash takes level, quality and volume from its record.
 * Startup registers the scenes before each test and clears them afterwards. A restart replaces the
 * host and its nodes, while the data folder and static values carry over, and several tests depend
 * on that difference. The later tests cover components of which a single instance may live, and
 * the ads script that opens the next scene.
 */
#include <gtest/gtest.h>

#include "PlayerDataFixture.h"
#include "core/AdController.h"
#include "core/GenericSingletonClass.h"
#include "core/SceneLoadingScript.h"
#include "core/SoundsManager.h"
#include "core/SplashScreen.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/QualitySettings.h"

using namespace engine;

namespace {

// The registered scenes hold nothing but one root node each, so tests tell them apart by the name
// of the active scene.
class Startup : public testing_support::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    for (const char* name : {"Splash", "Desert01", "BeachSide", "City", "OilExtraction"}) {
      // The lambda copies a pointer to a string literal, which stays valid after the loop has
      // ended.
      SceneRegistry::Register(name, [name](Scene& s) { s.CreateNode(std::string(name) + " root"); });
    }
    // The order counts as well: Desert01 follows Splash, and the ads test expects exactly that as
    // the next scene.
    SceneRegistry::SetBuildOrder({"Splash", "Desert01", "BeachSide", "City", "OilExtraction"});
  }
  void TearDown() override {
    SceneRegistry::Clear();
    PlayerDataTest::TearDown();
  }

  // The splash scene as content builds it: the holder, then the splash.
  PlayerDataController* Start(int currentSelectLevel, size_t detailCount = 60) {
    PlayerDataController* holder = MakeController();
    // Written into the live record after MakeController has activated the holder; nothing is saved
    // to the file.
    holder->playerData.currentSelectLevel = currentSelectLevel;
    for (size_t i = 0; i < detailCount; ++i) {
      ZRLevelDetails d;
      // Ten levels in a row share an environment, and the four repeat. Level 12 has index 11 and
      // gets environment 1, level 25 gets 2, and level 60 has index 59, where 5 % 4 gives 1 again.
      d.levelEnv = static_cast<LEVEL_ENV>((i / 10) % 4);
      holder->levelDetails.push_back(d);
    }
    Make("Splash")->AddComponent<SplashScreen>();
    return holder;
  }
  std::string Active() { return host().ActiveScene().name(); }
};

TEST_F(Startup, SplashOpensTheCurrentCampaignLevelsSceneAfterSixSeconds) {
  // Starts in another mode, so that the change to MODE1 below is visibly the work of the splash.
  MConstants::CurrentGameMode = MConstants::GAME_MODES::SURVIVAL_MODE;
  PlayerDataController* holder = Start(12);  // chapter 2
  const std::string before = Active();
  Seconds(5.9);
  EXPECT_EQ(Active(), before);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3) << "untouched until the wait is over";
  EXPECT_TRUE(RunUntil([&] { return Active() == "BeachSide"; }, 1.0));
  EXPECT_EQ(MConstants::CurrentGameMode, MConstants::GAME_MODES::MODE1);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 12);
  EXPECT_EQ(PlayerDataController::Instance.Get(), holder) << "the holder survived the scene change";
}

TEST_F(Startup, TheStartLevelIsClampedOnBothSidesAndAShortDetailsListIsNeverOverrun) {
  struct Case {
    int selected;
    size_t details;
    int level;
    const char* scene;
    const char* logged;
  };
  // The last two rows keep the chosen level although the details list is too short for it; only
  // the scene falls back to Desert01.
  const Case cases[] = {
      {61, 60, 60, "BeachSide", "MConstants............... 61"},
      {1000, 60, 60, "BeachSide", "MConstants............... 1000"},
      {0, 60, 1, "Desert01", "below 1"},
      {-7, 60, 1, "Desert01", "below 1"},
      {25, 60, 25, "City", "Loading City for campaign level 25"},
      {40, 31, 40, "Desert01", "levelDetails has no entry for level 40 (31 entries)"},
      {1, 0, 1, "Desert01", "levelDetails has no entry for level 1 (0 entries)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    // The holder outlives a scene change, so each case needs its own host. This also clears the
    // log, which keeps a message of an earlier case from counting.
    NewHost();
    Start(c.selected, c.details);
    // Slightly more than the six seconds that the splash waits.
    EXPECT_TRUE(RunUntil([&] { return Active() == c.scene; }, 6.5));
    EXPECT_EQ(MConstants::CurrentLevelNumber, c.level);
    EXPECT_TRUE(log_.Contains(c.logged));
  }
}

TEST_F(Startup, TheDeviceIsClassedOnceTheRecordIsSavedAndTheQualityFollows) {
  struct Case {
    int memoryMB;
    bool highQuality;
    bool highEnd;
    int quality;
  };
  // The class changes at exactly 4000 MB. Quality is 3 or 1 on a low-end device and 5 or 3 on a
  // high-end one, the higher number going with the high-quality flag.
  const Case cases[] = {{3999, true, false, 3}, {3999, false, false, 1}, {4000, true, true, 5}, {4000, false, true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memoryMB);
    // Without a save file the restart builds the record from defaults, so no device check from an
    // earlier case is carried over.
    Storage::Remove(PlayerDataController::SaveFilePath());
    DeviceProfile p;
    p.systemMemoryMB = c.memoryMB;
    Device::SetProfile(p);
    PlayerDataController* holder = Restart();
    // Set before the first frame, because that is when the splash picks the quality level.
    holder->playerData.isHighQuality = c.highQuality;
    Make("Splash")->AddComponent<SplashScreen>();
    Frames(1);
    EXPECT_EQ(holder->playerData.isHighEndDevice, c.highEnd);
    EXPECT_TRUE(holder->playerData.isDeviceChecked);
    EXPECT_TRUE(log_.Contains(c.highEnd ? "---------its a High End Device---------"
                                        : "---------its a Low End Device---------"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
  }
}

TEST_F(Startup, ASecondStartMeasuresAgainUntilTheRecordIsSaved) {
  auto startAndCountChecks = [&] {
    Restart();
    Make("Splash")->AddComponent<SplashScreen>();
    Frames(1);
    // Both class messages end in this text, so either one counts. Restart cleared the log, so only
    // the current start is counted.
    return log_.Count("End Device---------");
  };
  EXPECT_EQ(startAndCountChecks(), 1);
  EXPECT_EQ(startAndCountChecks(), 1) << "the class only lived in memory";
  // Writes the flag that the device was checked, which is why the third start finds nothing to
  // measure.
  PlayerDataController::Instance->Save();
  EXPECT_EQ(startAndCountChecks(), 0);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3) << "the quality level is set on every start";
}

TEST_F(Startup, TheSavedSoundFlagSetsTheMasterVolumeAndTheToggleDoesNotSaveIt) {
  PlayerDataController* holder = MakeController();
  holder->playerData.isSoundOn = false;
  auto* splash = Make("Splash")->AddComponent<SplashScreen>();
  Frames(1);
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  splash->ToggleSound(true);
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_FALSE(holder->playerData.isSoundOn);
  // Calls the method by its name with the argument passed along, and has to have the same effect
  // as the direct call.
  splash->node().CallMethod("ToggleSound", false);
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
}

TEST_F(Startup, ASecondSoundHolderDestroysItselfInTheFrameItStarts) {
  auto makeHolder = [&](const char* name) {
    Node* n = Make(name);
    auto* source = n->AddComponent<AudioSource>();
    // Otherwise the source could play by itself and spoil the play counts at the end.
    source->playOnEnable = false;
    auto* sounds = n->AddComponent<SoundsManager>();
    sounds->buttonClick = AudioClip::Make("ButtonClick", 0.2f);
    return sounds;
  };
  SoundsManager* first = makeHolder("Sounds");
  Frames(1);
  ASSERT_EQ(SoundsManager::instance.Get(), first);
  // Moving to the persistent scene is what lets the first holder survive the scene load below.
  EXPECT_EQ(first->node().scene(), &host().PersistentScene());

  host().LoadSceneNow("Desert01");
  // A Ref turns empty when its target is destroyed, so it can be tested afterwards; a plain
  // pointer could not.
  Ref<SoundsManager> second = makeHolder("Sounds (later)");
  Frames(1);
  EXPECT_FALSE(second) << "gone by the end of its first frame";
  EXPECT_EQ(SoundsManager::instance.Get(), first);
  SoundsManager::instance->PlayButtonClickSound();
  EXPECT_EQ(first->audioSource->playCount(), 1);
  EXPECT_EQ(host().System<AudioSystem>().CountPlays("ButtonClick"), 1);
}

// Adds nothing of its own, so the tests below exercise only what the base template does.
class Tracker : public GenericSingletonClass<Tracker> {
  ENGINE_COMPONENT(Tracker)
};

TEST_F(Startup, GenericSingletonInstanceMakesExactlyOneHolderNamedAfterItsType) {
  Tracker* t = Tracker::Instance();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->node().name, "Tracker");
  EXPECT_EQ(t->node().scene(), &host().PersistentScene());
  EXPECT_EQ(Tracker::Instance(), t);
  EXPECT_EQ(FindAllOfType<Tracker>().size(), 1u);

  Ref<Tracker> later = Make("Another")->AddComponent<Tracker>();
  Frames(1);
  EXPECT_FALSE(later) << "a later one destroys itself";
  EXPECT_EQ(Tracker::Instance(), t);
  EXPECT_EQ(FindAllOfType<Tracker>().size(), 1u);
}

TEST_F(Startup, GenericSingletonInstanceAdoptsOneAlreadyInTheScene) {
  NewHost();  // the recorded instance died with the last host
  Node* placed = Make("Placed");
  placed->SetActive(false);
  placed->AddComponent<Tracker>();
  // The placed node keeps its own name, so the name "Tracker" shows that Instance made a new
  // holder.
  EXPECT_EQ(Tracker::Instance()->node().name, "Tracker") << "an inactive one is not found";
  // On waking, the placed component finds the instance taken and destroys itself, which leaves
  // one.
  placed->SetActive(true);
  Frames(1);
  EXPECT_EQ(FindAllOfType<Tracker>().size(), 1u) << "the placed one arrived second and went";
}

TEST_F(Startup, TheAdsBootstrapLoadsTheNextSceneAfterOneRealSecondOrSaysWhatIsMissing) {
  host().LoadSceneNow("Splash");
  Node* ads = Make("AdController");
  // Kept inactive until both components are on it, so that neither starts without the other.
  ads->SetActive(false);
  ads->AddComponent<AdController>();
  ads->AddComponent<SceneLoadingScript>();
  ads->SetActive(true);
  Time::SetTimeScale(0.0f);  // real time, not game time
  Seconds(0.9);
  EXPECT_EQ(Active(), "Splash");
  EXPECT_TRUE(RunUntil([&] { return Active() == "Desert01"; }, 0.5));
  EXPECT_FALSE(log_.Contains("PluginCallBackManager"));

  // The new host has an empty log and, this time, an AdController without a SceneLoadingScript to
  // do the loading.
  Restart();
  Make("Lonely")->AddComponent<AdController>();
  Seconds(1.1);
  EXPECT_TRUE(log_.Contains(
      "You might haven't written code for scene loading in PluginCallBackManager like I did in SceneLoadingScript."));
  EXPECT_TRUE(log_.Contains("-> Add SceneLoadingScript Logic in PluginCallBackManager"));
  // The event is static and outlives the host, so a handler left behind would point to a component
  // that no longer exists.
  EXPECT_TRUE(AdController::loadNextScene.Empty()) << "the script's handler left with its host";
}

}  // namespace
