// The start-up scene: the player-data holder first (it loads the record in its creation step), the
// sound holder and the splash, which opens the current campaign level after 6 s.
#include "content/StartupScene.h"

#include <string>

#include "content/Content.h"
#include "core/PlayerData.h"
#include "core/PlayerDataController.h"
#include "core/SoundsManager.h"
#include "core/SplashScreen.h"
#include "services/ServicesBootstrap.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "enemies/ZREnemyMain.h"

namespace content {
namespace {

// With ten levels per chapter this gives six chapters, and kBosses below has one boss for each of
// the six. Raising the count past 60 would index past the end of that table, so the two must grow
// together.
constexpr int kCampaignLevels = 60;
constexpr int kLevelsPerChapter = 10;

// Fills the plain starting record. In each of the four item lists the ids count up from 0 in list
// order, exactly one row ends in true, and the rows whose third value is 0 are the ones with false
// after it.
void FillDefaults(PlayerData& d) {
  d.PlayerGold = 100;
  d.PlayerCash = 100;
  d.TotalLevels = 20;
  // The first rifle and the shotgun are the starting primary and secondary guns.
  d.gunsItemData = {
      {0, "Scout Rifle", 0, false, true},
      {1, "Breacher Shotgun", 0, false, false},
      {2, "Marksman M4", 1500, true, false},
      {3, "Longbow .338", 3000, true, false},
      {4, "Vanguard SR", 5000, true, false},
      {5, "Thunder .50", 8000, true, false},
      {6, "Phantom X", 12000, true, false},
  };
  d.topItemData = {
      {0, "Field Jacket", 0, false, true},
      {1, "Desert Camo", 800, true, false},
      {2, "Urban Vest", 1600, true, false},
      {3, "Ghillie Top", 3200, true, false},
  };
  d.bottomItemData = {
      {0, "Cargo Pants", 0, false, true},
      {1, "Desert Trousers", 600, true, false},
      {2, "Tactical Pants", 1200, true, false},
  };
  d.hatItemData = {
      {0, "Cap", 0, false, true},
      {1, "Boonie Hat", 500, true, false},
      {2, "Helmet", 1500, true, false},
  };
  // These ids start at 1, unlike those of the item lists above, which start at 0.
  d.envioronmentList = {{1, 0, false}, {2, 5000, true}, {3, 10000, true}};
}

// Chapters of ten levels cycle through the four environments; each chapter ends on a boss.
std::vector<ZRLevelDetails> CampaignLevelDetails() {
  // Indexed by the same number that is cast to LEVEL_ENV below, so the names must stay in the
  // order of that enum.
  static constexpr const char* kLocations[kLevelEnvCount] = {"DESERT", "BEACH", "CITY", "OIL FIELD"};
  // Nine entries are enough: the tenth level of a chapter takes a boss, so the index used here
  // stops at 8.
  static constexpr ENEMY_AI kGangsters[] = {ENEMY_AI::GANSTER1, ENEMY_AI::GANSTER2, ENEMY_AI::GANSTER3,
                                            ENEMY_AI::GANSTER4, ENEMY_AI::GANSTER5, ENEMY_AI::GANSTER6,
                                            ENEMY_AI::GANSTER7, ENEMY_AI::GANSTER8, ENEMY_AI::FEMALE_GANGSTER};
  static constexpr ENEMY_AI kBosses[] = {ENEMY_AI::BOSS_GANGSTER1, ENEMY_AI::BOSS_GANGSTER2, ENEMY_AI::BOSS_GANGSTER3,
                                         ENEMY_AI::BOSS_GANGSTER4, ENEMY_AI::BOSS_GANGSTER5, ENEMY_AI::BOSS_GANGSTER6};
  std::vector<ZRLevelDetails> levels;
  for (int n = 1; n <= kCampaignLevels; ++n) {
    // Levels count from 1 and chapters from 0, hence the subtraction: level 10 gives 9 / 10 = 0
    // and level 11 gives 10 / 10 = 1. The chapter also picks the environment, so chapter 4 returns
    // to DESERT.
    const int chapter = (n - 1) / kLevelsPerChapter;
    ZRLevelDetails d;
    d.levelEnv = static_cast<LEVEL_ENV>(chapter % kLevelEnvCount);
    d.laocation = kLocations[chapter % kLevelEnvCount];
    d.isBossLevel = n % kLevelsPerChapter == 0;
    // Level 60 is in chapter 5 and takes the sixth boss; level 12 takes the second gangster, as 11
    // % 10 = 1.
    d.targetMainAnimal = d.isBossLevel ? kBosses[chapter] : kGangsters[(n - 1) % kLevelsPerChapter];
    // Grows by 100 a level, from 1000 for level 1 to 6900 for level 60.
    d.reward = 1000 + 100 * (n - 1);
    d.menuLevelSprite = "LevelCard_" + std::to_string(n);
    levels.push_back(std::move(d));
  }
  return levels;
}

// Both holders are filled by the same functions that serve as template builders, so a holder made
// here matches one made from its template.
void BuildSplash(engine::Scene& scene) {
  BuildPlayerDataHolder(*scene.CreateNode(std::string(kPlayerDataTemplate)));
  BuildSoundsHolder(*scene.CreateNode(std::string(kSoundsTemplate)));
  ServicesBootstrap::Ensure();  // analytics router, analytics facade and ads facade, kept across scenes
  scene.CreateNode("SplashScreen")->AddComponent<SplashScreen>();
}

// These namespace-scope objects tie each key to its builder. The keys are string views over
// literals, so data() is null-terminated.
const SceneBuilder splash{kStartupScene, &BuildSplash};
const TemplateBuilder playerDataTemplate{kPlayerDataTemplate.data(), &BuildPlayerDataHolder};
const TemplateBuilder soundsTemplate{kSoundsTemplate.data(), &BuildSoundsHolder};

}  // namespace

void BuildPlayerDataHolder(engine::Node& root) {
  root.name = std::string(kPlayerDataTemplate);
  FillDefaults(*root.AddComponent<PlayerData>());
  auto* controller = root.AddComponent<PlayerDataController>();
  // The defaults component sits on this same node, so the holder names itself as the source of the
  // defaults.
  controller->defaultPlayerDataObject = &root;
  controller->levelDetails = CampaignLevelDetails();
  // One sprite name per enemy kind, in enum order, so an ENEMY_AI value is the index of its icon.
  for (int kind = 0; kind < kEnemyKindCount; ++kind) {
    controller->ListOfAnimalSprites.push_back("Icon_" + std::string(EnemyKindName(static_cast<ENEMY_AI>(kind))));
  }
  // The list counts from 0 and the names from 1: the icon of level n is at index n - 1.
  for (int n = 1; n <= kCampaignLevels; ++n) controller->tempLevelIcons.push_back("LevelIcon_" + std::to_string(n));
}

void BuildSoundsHolder(engine::Node& root) {
  root.name = std::string(kSoundsTemplate);
  auto* source = root.AddComponent<engine::AudioSource>();
  // The source has no clip of its own here; the click clip belongs to the SoundsManager.
  source->playOnEnable = false;
  source->spatialBlend = 0;  // 2D: one-shots are heard the same everywhere
  root.AddComponent<SoundsManager>()->buttonClick = engine::AudioClip::Make("ButtonClick", 0.15f);
}

}  // namespace content
