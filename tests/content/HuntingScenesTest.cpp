// The hunting scenes and the dinosaur levels of the campaign scenes, loaded as the menus load them:
// the level of the mode's list is played, its animals are created on their paths from templates that
// carry hit zones, the HUD gets the level's kill target, the briefing its statement, and the
// first-person player stands at the level's spawn point with the HUD bound to it. One timed level is played through its briefing, its time-out
// and a bought revive.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/FirstPersonRigTemplate.h"
#include "content/HuntingPlan.h"
#include "content/HuntingScenes.h"
#include "HuntingFixture.h"
#include "core/MConstants.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/AnimalController.h"
#include "enemies/AnimalLocationDamage.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/Ui.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "levels/InstructionPanel.h"
#include "levels/LevelsManager.h"
#include "levels/Timer.h"
#include "levels/ZRLevelDetails.h"

using namespace engine;
using content::HuntSet;

namespace {

using Mode = MConstants::GAME_MODES;

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class HuntingScenes : public testing_support::HuntingTest {};

// Each case loads a scene for its mode and level, computes the plan for the same level again and
// compares the scene with it. The scene is thus measured against the planner, with no animal
// counts or texts written out here.
TEST_F(HuntingScenes, EachSceneAndModePlaysItsLevelWithItsAnimalsOnTheirPaths) {
  struct Case {
    const char* scene;
    Mode mode;
    int level;
    // Must be the set that the scene and mode play, since the expected plan is computed from it
    // and not read from the scene.
    HuntSet set;
    // The name carries the list the level came from: HuntingEnv_Green plays Level_4 in one mode
    // and Expert_2 in another.
    const char* played;
    const char* briefing;  // the node that holds the briefing
  };
  const Case cases[] = {
      {"HuntingEnv_Green", Mode::MODE1, 4, HuntSet::Green, "Level_4", "HUD/Briefing"},
      {"Island", Mode::MODE3_Savanna, 9, HuntSet::Savanna, "Level_9", "HUD/Briefing"},  // provoked predators
      {"IslandNight", Mode::MODE3_Savanna, 11, HuntSet::Savanna, "Level_11", "HUD/Briefing"},  // they fight back
      {"DeadLand", Mode::MODE2_Yelling, 3, HuntSet::Desert, "Level_3", "HUD/Briefing"},
      {"DeadLandNight", Mode::MODE4_FLYING, 6, HuntSet::Flying, "Flying_6", "HUD/Briefing"},
      {"HuntingEnv_Green", Mode::EXPERT_MODE, 2, HuntSet::Expert, "Expert_2", "HUD/Briefing"},  // they flee
      {"UnderWater", Mode::MODE5_UNDERWATER, 7, HuntSet::UnderWater, "Level_7", "HUD/Briefing"},
      {"City", Mode::DINO_MODE, 3, HuntSet::Dino, "Dino_3", "LevelsManager/Dino_3/Briefing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Load(c.scene, c.mode, c.level);
    const content::HuntLevelPlan plan = content::PlanHuntLevel(c.set, c.level);
    Level* level = LevelsManager::Played();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), c.played);
    EXPECT_EQ(MConstants::CurrentLevelNumber, c.level);
    // The scene's name decides the expectation: IslandNight and DeadLandNight must be infrared
    // missions, the other scenes must not.
    EXPECT_EQ(level->isInfraredMission, std::string(c.scene).find("Night") != std::string::npos);

    const std::vector<AnimalController*> animals = Animals();
    // The sizes must agree before the loop uses an animal's wayPointPos as an index into the plan.
    ASSERT_EQ(animals.size(), plan.animals.size());
    for (AnimalController* a : animals) {
      // The cast also catches a negative position: -1 becomes the largest size_t and fails the
      // bound before it is used as an index.
      ASSERT_LT(static_cast<size_t>(a->wayPointPos), level->wayPointsForThatLevel.size());
      // One index, wayPointPos, links an animal to its path root in the level and to its entry in
      // the plan, so the order in which Animals() returns them does not matter.
      EXPECT_EQ(a->WayPointRoot.Get(), level->wayPointsForThatLevel[static_cast<size_t>(a->wayPointPos)].Get());
      EXPECT_EQ(a->WayPointRoot->GetComponent<AIWaypointsContainer>()->waypoints.size(),
                plan.animals[static_cast<size_t>(a->wayPointPos)].path.size());
      EXPECT_EQ(static_cast<bool>(a->attackWayPointRoot), !plan.animals[static_cast<size_t>(a->wayPointPos)].attack.empty())
          << "an attack or escape run where the plan has one";
      EXPECT_GT(a->health, 0);
    }
    // The level lists its spawned animals only when the plan has huntAttack; for the other levels
    // the list must stay empty.
    EXPECT_EQ(level->spawnedAnimals.size(), plan.huntAttack ? animals.size() : 0u);
    // Compared with the plan's target and not with the number of animals, because a continuousRun
    // level may ask for one kill more than it has targets.
    EXPECT_EQ(HudMenuManager::instance->RegisteredEnemyToKill, plan.killTarget);

    Node* briefing = host().ActiveScene().Find(c.briefing);
    ASSERT_NE(briefing, nullptr);
    EXPECT_TRUE(briefing->activeInHierarchy());
    EXPECT_EQ(briefing->GetComponent<InstructionPanel>()->missionInfo->text, plan.missionStatement);
    EXPECT_FALSE(plan.missionStatement.empty());

    // The first-person rig stands at the spawn point (on the ground its capsule settles on) and the
    // HUD plays through it.
    Node* player = host().ActiveScene().Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->activeSelf());
    const Vec3 at = player->transform.position();
    const Vec3 spawn = level->playerSpwanPoint->transform.position();
    EXPECT_NEAR(at.x, spawn.x, 1e-3f);
    EXPECT_NEAR(at.z, spawn.z, 1e-3f);
    EXPECT_NEAR(at.y, spawn.y, 0.1f);
    const content::FirstPersonRigParts rig = content::FirstPersonRigPartsOf(*player);
    HudMenuManager* hud = HudMenuManager::instance.Get();
    ASSERT_TRUE(rig.player && rig.weaponCamera);
    // The HUD must point at the parts of the very rig found in this scene, not merely at some
    // player and camera.
    EXPECT_EQ(hud->player.Get(), rig.player);
    EXPECT_EQ(hud->FpsCamera.Get(), rig.weaponCamera);
    EXPECT_EQ(Camera::main(), rig.camera->GetComponent<Camera>()) << "one main camera: the rig's";
    EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
  }
}

// The plan's environment number counts from 0 while the node and sky names count from 1, so 0
// stands for Environment_1 and UnderwaterSky_1.
TEST_F(HuntingScenes, AnUnderwaterLevelSwitchesOnItsEnvironmentAndSky) {
  for (int level : {1, 4, 6}) {
    Load("UnderWater", Mode::MODE5_UNDERWATER, level);
    const int e = content::PlanHuntLevel(HuntSet::UnderWater, level).underwaterEnvironment;
    const std::string name = "Environment_" + std::to_string(e + 1);
    for (int i = 1; i <= 4; ++i) {
      const std::string other = "Environments/Environment_" + std::to_string(i);
      // Checks all four environments, so one left on beside the right one fails as well. Comparing
      // the end of the path is enough because the numbers have a single digit.
      EXPECT_EQ(host().ActiveScene().Find(other)->activeSelf(), other.ends_with(name)) << level << " " << other;
    }
    ASSERT_TRUE(RenderSettings::skybox());
    EXPECT_EQ(RenderSettings::skybox()->name, "UnderwaterSky_" + std::to_string(e + 1));
    EXPECT_TRUE(host().ActiveScene().Find("LevelsManager/Level_" + std::to_string(level) + "/FishCamera")->activeSelf())
        << "the briefing shows the fish camera";
  }
}

// City also holds Dino_3, which the table above plays in DINO_MODE; here the same scene is loaded
// for a campaign level instead.
TEST_F(HuntingScenes, TheDinosaurLevelsOfACampaignSceneStayAsleepInTheCampaign) {
  Load("City", Mode::MODE1, 21);
  ASSERT_EQ(LevelsManager::Played()->name(), "Level_21");
  EXPECT_TRUE(Animals().empty());
  EXPECT_FALSE(host().ActiveScene().Find("LevelsManager/Dino_3")->activeSelf());
  EXPECT_EQ(Timer::Instance.Get(), nullptr) << "no clock runs in a wave level";
  // Load runs only two frames, so this gives a briefing that opens late the time to show itself.
  Seconds(1.5);
  EXPECT_TRUE(HudMenuManager::instance->Croshair->activeSelf()) << "no briefing took the crosshair away";
  // Every dinosaur level is in the scene its number sends it to.
  for (const char* scene : {"Desert01", "BeachSide", "City", "OilExtraction"}) {
    host().LoadSceneNow(scene);
    // Taken anew after each load, since the list belongs to the LevelsManager of the scene just
    // loaded.
    const auto& dinos = LevelsManager::instance->expertLevels;
    for (int n = 1; n <= content::HuntLevelCount(HuntSet::Dino); ++n) {
      const bool here = LevelEnvName(content::DinoLevelEnv(n)) == scene;
      // A dinosaur level keeps its number's place in the list: Dino_3 sits at index 2, and places
      // of levels from other scenes are empty. A list that ends before n counts as not having the
      // level, and the size test comes first so that the index stays in range.
      EXPECT_EQ(n <= static_cast<int>(dinos.size()) && dinos[static_cast<size_t>(n - 1)], here) << scene << " " << n;
    }
  }
}

// Plays one level twice on the same clock: briefing, begin tap, time-out, bought revive and a
// second time-out. Each run is checked shortly before and shortly after its limit.
TEST_F(HuntingScenes, ATimedLevelCountsFromTheBeginTapAndARevivedTimeOutGetsItsFullTimeAgain) {
  host().LoadSceneNow(content::kStartupScene);  // the persistent holders and services
  Frames(1);
  const content::HuntLevelPlan plan = content::PlanHuntLevel(HuntSet::Desert, 3);
  ASSERT_TRUE(plan.timed);
  Load("DeadLand", Mode::MODE2_Yelling, 3);
  Timer* clock = Timer::Instance.Get();
  ASSERT_NE(clock, nullptr);

  Seconds(3);
  // Three seconds have passed since loading, so a clock that started with the scene would already
  // show them.
  EXPECT_FLOAT_EQ(clock->time, 0) << "the briefing is still open";
  ASSERT_EQ(Ui::ClickByPath("HUD/Briefing/BeginButton"), ClickResult::Clicked);
  EXPECT_FALSE(host().ActiveScene().Find("HUD/Briefing")->activeSelf());
  // With the 1:20 this level's briefing promises, play is still on at 79.5 seconds and over at
  // 80.1.
  Seconds(plan.levelTime - 0.5);
  EXPECT_FALSE(MConstants::isGameOver);
  Seconds(0.6);
  EXPECT_TRUE(MConstants::isTimeOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_EQ(HudMenuManager::instance->ReasonToFailText->text, HudMenuManager::instance->ReasonToFailTime);
  // The revive button sits on this panel, so the click has to wait until the panel is really
  // shown.
  ASSERT_TRUE(RunUntil([&] { return host().ActiveScene().Find("HUD/GameOverMenu/Body/FailUI")->activeInHierarchy(); }, 4));

  Seconds(2.1);  // the level end's interstitial
  // Reviving takes two taps: this one opens the offer, and accepting the offer starts the video.
  ASSERT_EQ(Ui::ClickByPath("HUD/GameOverMenu/Body/FailUI/ReviveButton"), ClickResult::Clicked);
  ASSERT_EQ(Ui::ClickByPath("HUD/ReviveMenu/AcceptButton"), ClickResult::Clicked);  // the revive offer
  ASSERT_TRUE(RunUntil([] { return !MConstants::isGameOver; }, 10)) << "the revive video pays out";
  EXPECT_FALSE(MConstants::isTimeOver);
  // Had the clock kept its old reading, the level would end again during this wait. The second
  // limit is bracketed at 79 and 80.1 seconds after the revive.
  Seconds(plan.levelTime - 1);
  EXPECT_FALSE(MConstants::isGameOver) << "the full time again";
  Seconds(1.1);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
}

// Works on the templates alone and loads no scene, so a species that no level uses is checked too.
TEST_F(HuntingScenes, EverySpeciesHasATemplateWithHitZonesOnTheAnimalLayerAndAStartingAnimator) {
  for (const content::Species& species : content::AllSpecies()) {
    SCOPED_TRACE(species.name);
    Node* t = Assets::Template(content::AnimalTemplateKey(species));
    ASSERT_NE(t, nullptr);
    auto* animal = t->GetComponent<AnimalController>();
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(animal->health, species.health);
    ASSERT_NE(t->GetComponent<Animator>(), nullptr);
    std::set<AnimalLocationDamage::BodyParts> parts;
    std::vector<AnimalLocationDamage*> zones;
    // The true argument takes in zones on inactive children as well.
    t->GetComponentsInChildren(zones, true);
    for (AnimalLocationDamage* z : zones) {
      EXPECT_EQ(z->node().layer, 15);
      parts.insert(z->bodyPart);
    }
    // The set counts kinds and not zones: five zones of which two are body zones still give 4,
    // while a template without a lung zone gives 3.
    EXPECT_EQ(parts.size(), 4u) << "body, head, heart and lung";
  }
}

}  // namespace
