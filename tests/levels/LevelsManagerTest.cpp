/*
 * Builds a LevelsManager over campaign, expert and flying level lists and checks which level it
 * wakes, what it then starts and what it releases. Waking the manager makes the pick, so a test
 * sets the static mode and number in MConstants, and queues the random draws the pick needs,
 * before it calls MakeManager. Later effects, such as the chase, the end of the automatic walk and
 * the health item, are reached by running the host's clock forward. One test loads a registered
 * scene instead, to check the creation order of HUD, manager and player placer.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "enemies/AnimalController.h"
#include "engine/Assets.h"
#include "engine/Scene.h"
#include "LevelFixture.h"
#include "player/PlayerCreator.h"

namespace {

using Mode = MConstants::GAME_MODES;

class LevelSetUp : public testing_support::LevelTest {};

// Each row gives the requested mode and number, the queued draw and the expected result. A
// fallback draws an index into the candidates, which start at level 2: for 61 in a list of 20,
// index 4 of 2, 3, 4, 5, 6 is level 6. Rows with a level in range queue no draw.
TEST_F(LevelSetUp, TheModePicksItsListAndAnEntryWithoutALevelFallsBackToAnotherLevel) {
  struct Case {
    Mode mode;
    int level;
    std::vector<int> injected;  // index among the candidate levels, when a fallback draws
    const char* played;         // name of the activated level object; "" when none
    int levelAfter;
    bool current;  // currentLevel is set
  };
  const Case cases[] = {
      {Mode::MODE1, 3, {}, "Level_3", 3, true},
      {Mode::MODE3_Savanna, 20, {}, "Level_20", 20, true},
      {Mode::EXPERT_MODE, 3, {}, "Expert_3", 3, true},
      {Mode::DINO_MODE, 3, {}, "Expert_3", 3, true},
      {Mode::MODE4_FLYING, 3, {}, "Flying_3", 3, false},
      // Beyond the list: a random level from 2 on (candidate 4 is level 6); the game-wide number follows.
      {Mode::MODE1, 61, {4}, "Level_6", 6, true},
      // The bound is the list that is indexed, not the campaign list: expert has 5, flying 4.
      {Mode::DINO_MODE, 9, {0}, "Expert_2", 2, true},
      {Mode::EXPERT_MODE, 6, {3}, "Expert_5", 5, true},
      {Mode::MODE4_FLYING, 12, {2}, "Flying_4", 4, false},
      // No lower bound in the data: 0 and below fall back too.
      {Mode::MODE1, 0, {0}, "Level_2", 2, true},
      {Mode::MODE1, -4, {1}, "Level_3", 3, true},
  };
  for (const Case& c : cases) {
    MConstants::CurrentGameMode = c.mode;
    MConstants::CurrentLevelNumber = c.level;
    // The draw must be queued before MakeManager, because the pick happens while the manager is
    // created.
    for (int v : c.injected) engine::Random::PushInts({v});
    LevelsManager* manager = MakeManager(20, 5, 4);
    ASSERT_NE(manager->PlayedLevel(), nullptr) << c.played;
    EXPECT_EQ(manager->PlayedLevel()->name(), c.played);
    EXPECT_TRUE(manager->PlayedLevel()->node().activeSelf());
    EXPECT_EQ(MConstants::CurrentLevelNumber, c.levelAfter) << c.played;
    EXPECT_EQ(static_cast<bool>(manager->currentLevel), c.current) << c.played;
    // Counts the children of this pass's manager only. It holds all three lists, 20 + 5 + 4 = 29
    // level objects, so a second one woken in another list would show up here as well. Managers of
    // earlier passes have their own children.
    int active = 0;
    for (size_t i = 0; i < manager->node().childCount(); ++i) active += manager->node().child(i)->activeSelf();
    EXPECT_EQ(active, 1) << "exactly one level object is woken";
  }
  // Falling back to another level is an expected path, so none of the rows may log an error.
  EXPECT_EQ(log_.CountLevel(engine::LogLevel::Error), 0);
}

// Covers lists where the normal draw from level 2 on has few or no candidates: a single level, a
// list with null entries, and an empty list. PickLevelNumber is also called directly, which shows
// the choice without waking a level.
TEST_F(LevelSetUp, ShortOrGappedListsNeverIndexOutOfRange) {
  // Only level 1 in the scene: it is played whatever the number.
  MConstants::CurrentLevelNumber = 7;
  // With one entry there is no candidate from 2 on, so level 1 is the last resort, and the
  // game-wide number is rewritten from 7 to 1.
  EXPECT_EQ(MakeManager(1)->PlayedLevel()->name(), "Level_1");
  EXPECT_EQ(MConstants::CurrentLevelNumber, 1);

  // A scene whose list has gaps (levels of other scenes): the pick skips them.
  std::vector<engine::Ref<Level>> gapped = MakeLevels(*Make("Levels"), "Level_", 6, {2, 3, 5});
  MConstants::CurrentLevelNumber = 3;
  // Of the six entries 1, 4 and 6 are filled. Level 1 is not a candidate, so index 1 of {4, 6}
  // gives 6. The second call asks for 4, which exists and is returned as it is.
  engine::Random::PushInts({1});
  EXPECT_EQ(LevelsManager::PickLevelNumber(gapped, 3), 6) << "candidates 4 and 6";
  EXPECT_EQ(LevelsManager::PickLevelNumber(gapped, 4), 4);
  EXPECT_TRUE(log_.Contains("has no level 3"));

  // No level at all: nothing is played, the manager and the game carry on.
  MConstants::CurrentGameMode = Mode::MODE4_FLYING;
  MConstants::CurrentLevelNumber = 2;
  // The flying list is empty while the campaign list has three levels. The manager must not borrow
  // from another list, so there is no played level.
  LevelsManager* manager = MakeManager(3, 0, 0);
  EXPECT_EQ(manager->PlayedLevel(), nullptr);
  EXPECT_TRUE(log_.Contains("no level to play"));
  // Callers may ask for a flag, or end the objective camera, with no level played: the flag reads
  // false and the following second passes without a level to work on.
  EXPECT_FALSE(LevelsManager::PlayedLevelFlag(&Level::huntAnimalAttackMission));
  manager->EndObjectiveCamera();
  Seconds(1);
}

// The counter depends on the number that is finally played, not on the one requested, and rises
// once for each manager that plays level 10.
TEST_F(LevelSetUp, LevelTenRecordsBossProgressInEveryModeAlsoWhenDrawn) {
  MConstants::CurrentLevelNumber = 10;
  MakeManager(12);
  EXPECT_EQ(MissionCounter("PLAY_BOSS_LEVEL"), 1);
  MConstants::CurrentGameMode = Mode::EXPERT_MODE;
  MConstants::CurrentLevelNumber = 30;
  // Number 30 is beyond the 12 expert levels, so the pick draws: index 8 counted from level 2 is
  // level 10, and the counter goes from 1 to 2. Level 9 afterwards leaves it at 2.
  engine::Random::PushInts({8});  // level 10 of the expert list
  MakeManager(0, 12);
  EXPECT_EQ(MissionCounter("PLAY_BOSS_LEVEL"), 2);
  MConstants::CurrentLevelNumber = 9;
  MakeManager(0, 12);
  EXPECT_EQ(MissionCounter("PLAY_BOSS_LEVEL"), 2);
}

TEST_F(LevelSetUp, TheLevelCopiesTheBriefingPanelAndTheAutomaticWalkStopsAfterATenth) {
  // The HUD has to exist before the manager, since the level takes the panel from
  // HudMenuManager::instance when it is woken.
  MakeHud([&](HudMenuManager& hud) { hud.missionInfoPanel = Make("Briefing", &hud.node()); });
  MConstants::AutoMove = true;
  LevelsManager* manager = MakeManager(3);
  EXPECT_EQ(manager->currentLevel->MissionInfoPanel, HudMenuManager::instance->missionInfoPanel);
  // The two waits straddle the limit of 0.1 s: at about 0.05 s the walk is still on, at about 0.15
  // s it is off.
  Seconds(0.05);
  EXPECT_TRUE(MConstants::AutoMove);
  Seconds(0.1);
  EXPECT_FALSE(MConstants::AutoMove);
}

// Sets up the chase that EndObjectiveCamera starts. Provoking an animal shows as a loss of health,
// which the tests use as their signal.
class ChaseLevel : public LevelSetUp {
 protected:
  // A hunt-attack level whose three animals were created by the level.
  LevelsManager* WithAnimals(std::vector<AnimalController*>& animals) {
    // The template lives in the asset scene, and the level makes its own copies from it. The same
    // template is listed three times, each time with its own path, so copy i goes with path i.
    engine::Node* templ = host().AssetScene().CreateNode("Gazelle");
    templ->AddComponent<AnimalController>();
    LevelsManager* manager = MakeManager(3, 0, 0, [&](LevelsManager& m) {
      // Only level 3 gets the flag and the animals, so the helper works only when level 3 is the
      // one played. A test that changes the level number first would get no animals.
      Level& level = *m.Levels[2];
      level.huntAnimalAttackMission = true;
      for (int i = 0; i < 3; ++i) {
        level.animals.emplace_back(templ);
        level.wayPointsForThatLevel.emplace_back(Make("Path" + std::to_string(i)));
      }
    });
    manager->currentLevel->InstantiateAnimals();
    // The vector holds plain pointers, so an entry must not be read once its animal is destroyed.
    for (auto& a : manager->currentLevel->spawnedAnimals) animals.push_back(a.Get());
    return manager;
  }
};

TEST_F(ChaseLevel, AfterTheBriefingTheAnimalsAreProvokedTwoSixAndTenSecondsLater) {
  std::vector<AnimalController*> animals;
  LevelsManager* manager = WithAnimals(animals);
  ASSERT_EQ(animals.size(), 3u);
  EXPECT_EQ(animals[1]->wayPointPos, 1);
  EXPECT_EQ(animals[1]->WayPointRoot->name, "Path1");
  manager->EndObjectiveCamera();
  const double start = host().clock().time;
  // A value of -1 means not yet provoked. The condition is evaluated as the host runs and stores
  // only the first time an animal's health is below 100, so later loss of health cannot move the
  // recorded time.
  std::vector<double> provoked(3, -1);
  host().RunUntil(
      [&] {
        for (size_t i = 0; i < 3; ++i) {
          if (provoked[i] < 0 && animals[i]->health < 100) provoked[i] = host().clock().time - start;
        }
        return provoked[2] >= 0;
      },
      12);
  const double frame = 1.01 / 60;  // a wait ends in the first frame at or past its time
  EXPECT_NEAR(provoked[0], 2, frame);
  EXPECT_NEAR(provoked[1], 6, frame);
  EXPECT_NEAR(provoked[2], 10, frame);
}

TEST_F(ChaseLevel, AnAnimalDestroyedBeforeItsTurnIsSkipped) {
  std::vector<AnimalController*> animals;
  LevelsManager* manager = WithAnimals(animals);
  manager->EndObjectiveCamera();
  // The second animal goes after the chase has started but before its turn at 6 s. The wait of 11
  // s covers the last turn at 10 s, and the others must each have lost exactly one point.
  host().DestroyNow(&animals[1]->node());
  Seconds(11);
  EXPECT_EQ(animals[0]->health, 99);
  EXPECT_EQ(animals[2]->health, 99);
  EXPECT_EQ(log_.CountLevel(engine::LogLevel::Error), 0);
}

// The played flying level does carry the hunt flag, and PlayedLevelFlag reports it, but
// currentLevel stays empty in this mode. The routine count must be zero right after the call, so
// the chase is not even started.
TEST_F(ChaseLevel, TheFlyingModeStartsNoChase) {
  MConstants::CurrentGameMode = Mode::MODE4_FLYING;
  MConstants::CurrentLevelNumber = 1;
  LevelsManager* manager = MakeManager(0, 0, 2, [](LevelsManager& m) { m.flyingLevels[0]->huntAnimalAttackMission = true; });
  EXPECT_FALSE(manager->currentLevel);
  EXPECT_TRUE(LevelsManager::PlayedLevelFlag(&Level::huntAnimalAttackMission));
  manager->EndObjectiveCamera();
  EXPECT_EQ(host().RunningRoutineCount(), 0u);
}

TEST_F(LevelSetUp, ClearingTheAssetsReleasesEachLoadOnce) {
  engine::Assets::RegisterTemplate("LevelTestEnemy", [](engine::Node&) {});
  LevelsManager* manager = MakeManager(3);
  manager->handles.push_back(engine::Assets::LoadAsync("LevelTestEnemy"));
  manager->handles.push_back(engine::Assets::LoadAsync("LevelTestEnemy"));
  // Lets the loads finish, so that result() has a node to hand over.
  Frames(2);
  std::vector<engine::Ref<engine::Node>> copies;
  for (auto& h : manager->handles) copies.emplace_back(h->result());
  // Copies the shared pointers, because clearing empties the manager's own list and the loads must
  // still be readable afterwards.
  auto loads = manager->handles;
  manager->ClearAllAssets();
  // The second clear finds an empty list and must do nothing.
  manager->ClearAllAssets();
  Frames(1);
  EXPECT_TRUE(manager->handles.empty());
  for (auto& load : loads) EXPECT_FALSE(load->isValid());
  for (auto& copy : copies) EXPECT_FALSE(copy);
  engine::Assets::ClearTemplates();
}

// ReleaseLoads works on the caller's list and takes a load off it only after its release
// succeeded. An error therefore leaves the failed load and those behind it in the list, and none
// is lost or released twice.
TEST_F(LevelSetUp, AReleaseThatFailsKeepsTheLoadsNotYetReleasedForTheNextClear) {
  engine::Assets::RegisterTemplate("LevelTestEnemy", [](engine::Node&) {});
  LevelsManager* manager = MakeManager(3);
  for (int i = 0; i < 3; ++i) manager->handles.push_back(engine::Assets::LoadAsync("LevelTestEnemy"));
  Frames(2);
  const auto loads = manager->handles;
  int calls = 0;
  auto failSecond = [&](const std::shared_ptr<engine::AssetLoad>& load) {
    // Throws before releasing, so load 2 is still held. After the error the list is {load 2, load
    // 3}, which the next ClearAllAssets releases.
    if (++calls == 2) throw std::runtime_error("release failed");
    return engine::Assets::Release(load);
  };
  EXPECT_THROW(LevelsManager::ReleaseLoads(manager->handles, failSecond), std::runtime_error);
  EXPECT_EQ(calls, 2) << "the release stops at the error";
  ASSERT_EQ(manager->handles.size(), 2u);
  EXPECT_EQ(manager->handles[0], loads[1]);
  EXPECT_EQ(manager->handles[1], loads[2]);
  EXPECT_FALSE(loads[0]->isValid());

  manager->ClearAllAssets();
  EXPECT_TRUE(manager->handles.empty());
  for (const auto& load : loads) EXPECT_FALSE(load->isValid());
  engine::Assets::ClearTemplates();
}

TEST_F(LevelSetUp, ThreeSecondsInOneKitEnemyTakesTheHealthItemAndDropsItWhenItDies) {
  engine::Node* health = Make("HealthItem");
  health->SetActive(false);
  std::vector<engine::KitDamage*> enemies;
  for (int i = 0; i < 3; ++i) {
    engine::Node* n = Make("KitEnemy" + std::to_string(i));
    n->transform.SetPosition({static_cast<float>(i) * 5, 0, 20});
    n->AddComponent<engine::KitEnemy>();
    enemies.push_back(n->AddComponent<engine::KitDamage>());
  }
  MConstants::CurrentLevelNumber = 2;
  LevelsManager* manager = MakeManager(3, 0, 0, [&](LevelsManager& m) { m.HealthItem = health; });
  Frames(1);
  // Queued after creation and the first frame, so the draw is left for the handout at 3 s. Index 2
  // is the enemy at x = 10.
  engine::Random::PushInts({2});  // the draw excludes its top: 0 .. 2 for three enemies
  Seconds(2.9);
  EXPECT_FALSE(enemies[2]->dropItem) << "not before 3 s";
  Seconds(0.2);
  EXPECT_EQ(manager->enemy.size(), 3u);
  EXPECT_EQ(enemies[2]->dropItem.Get(), health);
  EXPECT_FALSE(enemies[0]->dropItem);
  EXPECT_FALSE(enemies[1]->dropItem);
  EXPECT_TRUE(log_.Contains("Assign Randam Dropable Health Item"));

  // Kills the enemy, whose health is below 150. The item itself is inactive, yet the dropped one
  // must be active and lie where the enemy stood.
  enemies[2]->ApplyDamage(150);
  ASSERT_NE(enemies[2]->dropped(), nullptr);
  EXPECT_TRUE(enemies[2]->dropped()->activeInHierarchy());
  EXPECT_EQ(enemies[2]->dropped()->transform.position(), (engine::Vec3{10, 0, 20}));
}

TEST_F(LevelSetUp, WithoutKitEnemiesOrAHealthItemOrInSurvivalNoEnemyTakesTheItem) {
  engine::Node* health = Make("HealthItem");
  health->SetActive(false);
  LevelsManager* none = MakeManager(3, 0, 0, [&](LevelsManager& m) { m.HealthItem = health; });
  // Calling PickupItem directly avoids the wait of 3 s. The survival part below does wait, since
  // there the timed handout itself must have no effect.
  none->PickupItem();  // no kit enemy: nothing drawn, nothing logged
  EXPECT_TRUE(none->enemy.empty());

  engine::Node* n = Make("KitEnemy");
  n->AddComponent<engine::KitEnemy>();
  auto* damage = n->AddComponent<engine::KitDamage>();
  LevelsManager* noItem = MakeManager(3);
  noItem->PickupItem();
  EXPECT_FALSE(damage->dropItem);

  MConstants::CurrentGameMode = Mode::SURVIVAL_MODE;
  MakeManager(3, 0, 0, [&](LevelsManager& m) { m.HealthItem = health; });
  Seconds(3.5);
  EXPECT_FALSE(damage->dropItem) << "survival hands out no health item";
  EXPECT_FALSE(log_.Contains("Assign Randam Dropable Health Item"));
}

TEST_F(LevelSetUp, TheJoystickIsLookedUpWhenTheSceneSetsNone) {
  engine::Node* controls = Make("TouchControls");
  auto* stick = Make("JoyStick", controls)->AddComponent<engine::TouchJoystick>();
  LevelsManager* found = MakeManager(3);
  EXPECT_EQ(found->touchjoyStick.Get(), stick);

  auto* own = Make("OtherStick")->AddComponent<engine::TouchJoystick>();
  // The first joystick is still in the scene, so a lookup would have something to find. The stick
  // set beforehand must win over it.
  LevelsManager* kept = MakeManager(3, 0, 0, [&](LevelsManager& m) { m.touchjoyStick = own; });
  EXPECT_EQ(kept->touchjoyStick.Get(), own) << "a stick the scene sets stays";
}

TEST_F(LevelSetUp, RainFallsOnLevelsTwoAndFourAndOnOneLevelInTwoElsewhere) {
  struct Case {
    Mode mode;
    int level;
    std::vector<int> injected;
    bool rain;
  };
  // The values 49 and 50 sit on both sides of the limit: a draw below 50 brings rain. Levels 2 and
  // 4 rain without a draw, but the underwater mode stays dry even on level 2.
  const Case cases[] = {{Mode::MODE1, 2, {}, true},   {Mode::MODE1, 4, {}, true},     {Mode::MODE1, 5, {49}, true},
                        {Mode::MODE1, 5, {50}, false}, {Mode::MODE5_UNDERWATER, 2, {}, false}};
  for (const Case& c : cases) {
    MConstants::CurrentGameMode = c.mode;
    MConstants::CurrentLevelNumber = c.level;
    LevelsManager* manager = MakeManager(6, 0, 0, [&](LevelsManager& m) {
      engine::Node* rain = Make("Rain");
      rain->SetActive(false);
      m.rain = rain;
    });
    // Queued after MakeManager so that creating the manager cannot use up the value meant for
    // StartRain.
    for (int v : c.injected) engine::Random::PushInts({v});
    manager->StartRain();
    EXPECT_EQ(manager->rain->activeSelf(), c.rain) << c.level;
  }
}

// A scene whose objects are created placer first, then level manager, then HUD: the creation steps
// still run HUD, level manager, placer.
void BuildOrderScene(engine::Scene& scene) {
  engine::Node* rig = scene.CreateNode("Player");
  rig->SetActive(false);
  scene.CreateNode("PlayerCreator")->AddComponent<PlayerCreator>()->selectablePlayer = rig;
  engine::Node* managerNode = scene.CreateNode("LevelsManager");
  auto* manager = managerNode->AddComponent<LevelsManager>();
  for (int n = 1; n <= 2; ++n) {
    engine::Node* levelNode = scene.CreateNode("Level_" + std::to_string(n), managerNode);
    auto* level = levelNode->AddComponent<Level>();
    engine::Node* spawn = scene.CreateNode("Spawn", levelNode);
    spawn->transform.SetPosition({10.0f * n, 0, 5});
    level->playerSpwanPoint = spawn;
    levelNode->SetActive(false);
    manager->Levels.emplace_back(level);
  }
  engine::Node* hudNode = scene.CreateNode("HUD");
  auto* hud = hudNode->AddComponent<HudMenuManager>();
  hud->missionInfoPanel = scene.CreateNode("Briefing", hudNode);
}

TEST_F(LevelSetUp, CreationRunsHudThenLevelManagerThenPlayerPlacerWhateverTheSceneOrder) {
  // A lower ExecutionOrder is created earlier. The order matters because the level copies the
  // HUD's panel when it wakes, and the placer needs the spawn point of the level already picked.
  static_assert(HudMenuManager::ExecutionOrder < LevelsManager::ExecutionOrder);
  static_assert(LevelsManager::ExecutionOrder < PlayerCreator::ExecutionOrder);
  engine::SceneRegistry::Register("LevelOrderTest", &BuildOrderScene);
  MConstants::CurrentLevelNumber = 2;
  // BuildOrderScene gives its HUD no player-data template, so the holder is made before the scene
  // is loaded.
  engine::Node* holder = Instantiate(*HolderTemplate());  // the start-up scene's holder, kept across
  ASSERT_TRUE(holder);
  host().LoadSceneNow("LevelOrderTest");
  LevelsManager* manager = LevelsManager::instance.Get();
  ASSERT_TRUE(manager);
  ASSERT_TRUE(manager->currentLevel);
  EXPECT_TRUE(manager->currentLevel->MissionInfoPanel) << "the HUD was there when the level woke";
  engine::Node* rig = manager->player.Get();
  ASSERT_TRUE(rig) << "the placer ran after the pick";
  EXPECT_TRUE(rig->activeSelf());
  // Level 2 has its spawn point at x = 10 * 2 = 20, so this position proves that the placer used
  // the picked level and not the first one.
  EXPECT_EQ(rig->transform.position(), engine::Vec3(20, 0, 5));
}

}  // namespace

namespace {

// Played() and PlayedLevelFlag are static and must cope with no manager at all. In the flying mode
// they find the level although currentLevel is empty, so code that serves all modes should ask
// them.
TEST_F(LevelSetUp, TheLevelBeingPlayedIsReadableInEveryModeAndAbsentWithoutAManager) {
  EXPECT_EQ(LevelsManager::Played(), nullptr) << "no manager in the scene";
  EXPECT_FALSE(LevelsManager::PlayedLevelFlag(&Level::isTimedMission));
  MConstants::CurrentGameMode = Mode::MODE4_FLYING;
  MConstants::CurrentLevelNumber = 2;
  LevelsManager* manager = MakeManager(3, 3, 3, [](LevelsManager& m) { m.flyingLevels[1]->isTimedMission = true; });
  EXPECT_FALSE(manager->currentLevel) << "the flying mode has no current level";
  ASSERT_NE(LevelsManager::Played(), nullptr);
  EXPECT_EQ(LevelsManager::Played()->name(), "Flying_2");
  EXPECT_TRUE(LevelsManager::PlayedLevelFlag(&Level::isTimedMission));
}

// The limit counts as reached at equality, 3 of 3. Without the rule for zero, 0 points against a
// limit of 0 would already count as reached at the start.
TEST_F(LevelSetUp, ARunPointLimitOfZeroOrLessIsNoLimit) {
  struct Case {
    int limit;
    int runPoints;
    bool reached;
  };
  const Case cases[] = {{0, 0, false}, {0, 5, false}, {-1, 0, false}, {3, 2, false}, {3, 3, true}, {3, 4, true}};
  Level level;
  for (const Case& c : cases) {
    level.runPointsLimit = c.limit;
    EXPECT_EQ(level.RunPointsLimitReached(c.runPoints), c.reached) << c.limit << " " << c.runPoints;
  }
}

}  // namespace
