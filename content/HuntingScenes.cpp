// The hunting scenes, built by one builder from a few parameters: which level set a scene plays in
// its level list, whether it is a night scene and whether it is the underwater scene. Each holds the
// in-level HUD with the hunting parts (briefing, clock, hint image, indicator canvas, alert overlays,
// start overlay), the level manager with its levels, flying and expert levels (the three land
// scenes; environment selection keeps the chosen mode whichever of them it loads), the effect pool,
// the ground, and the first-person player with its placer, HUD bindings and touch controls. Also the dinosaur levels that the campaign scenes hold.
#include "content/HuntingScenes.h"
#include "content/PeripheryContent.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/CampaignScenes.h"
#include "content/Content.h"
#include "content/FirstPersonPlayerSide.h"
#include "content/HuntingLevels.h"
#include "content/HuntingPlan.h"
#include "content/SceneParts.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/Material.h"
#include "engine/ui/Image.h"
#include "levels/HudMenuManager.h"
#include "levels/InstructionPanel.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/ReadyToGO.h"
#include "levels/ZRLevelDetails.h"

namespace content {
namespace {

using engine::Node;
using engine::Scene;
using engine::Vec3;

constexpr float kGroundSize = 200;   // metres along each side
constexpr int kUnderwaterEnvironments = 4;

struct HuntingScene {
  HuntSet levels;  // the set of the scene's level list
  bool night = false;
  bool underwater = false;
};

engine::Image* Picture(Node& parent, const char* name) {
  return Panel(parent, name)->AddComponent<engine::Image>();
}

// What the hunting levels add to the HUD: the briefing and the clock, the hint image and the hint
// line's panel, the off-screen indicators, the alert overlays and the organ banner.
void BuildHuntingHud(HudMenuManager& hud) {
  Node& root = hud.node();
  BuildBriefing(root);
  BuildLevelClock(root);
  hud.IndicatorCanvas = Panel(root, "IndicatorCanvas", true);
  hud.InstrutionImage = Picture(root, "InstructionImage");
  hud.organsCamera = Panel(root, "OrgansCamera");
  hud.bloodSplatterImg = Panel(root, "BloodSplatter");
  hud.redAlert = Panel(root, "RedAlert");
  hud.greyAlert = Panel(root, "GreyAlert");
  hud.organAlertImage = Picture(root, "OrganBanner");
  hud.fastBgMusic = engine::AudioClip::Make("AnimalAttackMusic", 30);
  hud.underwaterSound = engine::AudioClip::Make("UnderwaterMusic", 60);
}

// The start overlay: a black cover with the mission line and the count-down texts, cleared as the
// level starts.
void BuildStartOverlay(Node& hudRoot) {
  Node* overlay = Panel(hudRoot, "StartOverlay", true);
  auto* ready = overlay->AddComponent<ReadyToGO>();
  ready->blackImage = Panel(*overlay, "Black", true);
  ready->MissionInfo = Panel(*overlay, "MissionLine", true);
  for (const char* text : {"3", "2", "1", "GO"}) ready->TextArray.emplace_back(&Text(*overlay, text, text)->node());
}

void BuildGround(Scene& scene, bool underwater) {
  Node* ground = scene.CreateNode(underwater ? "SeaBed" : "Ground");
  ground->tag = "Ground";
  ground->transform.SetLocalPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<engine::BoxCollider>()->SetSize(Vec3(kGroundSize, 1, kGroundSize));
}

LevelsManager* BuildManager(Scene& scene, const HuntingScene& s) {
  Node* root = scene.CreateNode("LevelsManager");
  auto* manager = root->AddComponent<LevelsManager>();
  manager->rain = Panel(*root, "Rain");
  BuildHuntLevels(scene, *manager, manager->Levels, s.levels, "Level_", s.night);
  if (s.underwater) {
    Node* environments = scene.CreateNode("Environments");
    for (int e = 0; e < kUnderwaterEnvironments; ++e) {
      const std::string name = "Environment_" + std::to_string(e + 1);
      manager->underwaterEnvironments.emplace_back(Panel(*environments, name));
      manager->underwaterSkyboxes.push_back(engine::Material::Make("UnderwaterSky_" + std::to_string(e + 1)));
    }
    return manager;
  }
  BuildHuntLevels(scene, *manager, manager->flyingLevels, HuntSet::Flying, "Flying_", s.night);
  BuildHuntLevels(scene, *manager, manager->expertLevels, HuntSet::Expert, "Expert_", s.night);
  return manager;
}

void BuildHuntingScene(Scene& scene, const HuntingScene& s) {
  HudMenuManager* hud = BuildGameplayHud(scene);
  BuildHuntingHud(*hud);
  BuildStartOverlay(hud->node());
  BuildManager(scene, s);
  BuildEffectPool(scene);
  BuildGround(scene, s.underwater);
  BuildFirstPersonPlayerSide(scene);
  AddGameplayPeriphery(scene, s.underwater ? GameplayScene::UnderWater : GameplayScene::Hunting);
}

template <HuntSet Set, bool Night = false, bool Underwater = false>
void Build(Scene& scene) {
  BuildHuntingScene(scene, {Set, Night, Underwater});
}

const SceneBuilder green{"HuntingEnv_Green", &Build<HuntSet::Green>};
const SceneBuilder deadLand{"DeadLand", &Build<HuntSet::Desert>};
const SceneBuilder deadLandNight{"DeadLandNight", &Build<HuntSet::Desert, true>};
const SceneBuilder island{"Island", &Build<HuntSet::Savanna>};
const SceneBuilder islandNight{"IslandNight", &Build<HuntSet::Savanna, true>};
const SceneBuilder underWater{"UnderWater", &Build<HuntSet::UnderWater, false, true>};

}  // namespace

LEVEL_ENV DinoLevelEnv(int level) {
  const int n = level < 1 ? 1 : level;
  return static_cast<LEVEL_ENV>((n - 1) % kLevelEnvCount);
}

void BuildDinoLevels(Scene& scene, LEVEL_ENV env) {
  std::vector<LevelsManager*> managers;
  scene.FindAll(managers, true);
  if (managers.empty()) return;
  LevelsManager* manager = managers.front();
  const int count = HuntLevelCount(HuntSet::Dino);
  for (int n = 1; n <= count; ++n) {
    if (DinoLevelEnv(n) != env) continue;
    Level* level = BuildHuntLevel(scene, manager->node(), PlanHuntLevel(HuntSet::Dino, n), "Dino_" + std::to_string(n));
    // The campaign HUD has no briefing or clock: the level brings its own, live only while it plays.
    BuildBriefing(level->node());
    BuildLevelClock(level->node());
    manager->expertLevels.resize(std::max(manager->expertLevels.size(), static_cast<size_t>(n)));
    manager->expertLevels[static_cast<size_t>(n - 1)] = level;
  }
}

}  // namespace content
