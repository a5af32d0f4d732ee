// The environment scenes of the campaign levels ("Desert01", "BeachSide", "City", "OilExtraction"),
// built by one builder: the in-level HUD with its panels, labels and images, the level manager with
// one level object per campaign level that the level details send to the scene, the effect pool, the
// player rig and its placer. Also the pooled effect templates the weapons and the player side use.
#include <algorithm>
#include "content/SceneParts.h"
#include <string>
#include <string_view>
#include <vector>

#include "content/CampaignLevels.h"
#include "content/CampaignScenes.h"
#include "content/PeripheryContent.h"
#include "content/CampaignSetPieces.h"
#include "content/Content.h"
#include "content/Desert01Navigation.h"
#include "content/EnemySpawning.h"
#include "content/FirstPersonPlayerSide.h"
#include "content/HuntingScenes.h"
#include "content/InLevelMenus.h"
#include "content/LevelEndContent.h"
#include "content/PlayerRigTemplate.h"
#include "content/WaveLevels.h"
#include "content/StartupScene.h"
#include "core/MConstants.h"
#include "core/ObjectPool.h"
#include "core/PlayerDataController.h"
#include "core/SelfDeactivator.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiCanvas.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/ZRLevelDetails.h"
#include "player/PlayerCreator.h"

namespace {

using content::Panel;
using content::Text;

using engine::Node;
using engine::Scene;
using engine::Vec3;

/// The pooled effects: name and copies made when the pool starts.
struct PooledEffect {
  const char* name;
  int buffered;
};
constexpr PooledEffect kPooledEffects[] = {
    {"BulletHitWater", 3}, {"BulletHitMetal", 5},  {"PlayerBloodFX", 3},
    {"BulletHitGround", 5}, {"Impact_Water", 3}, {"FallDownParticle", 2},
};
constexpr float kEffectSeconds = 1.0f;  // an impact effect plays this long, then goes back to the pool

void BuildPooledEffect(Node& root) {
  auto* deactivator = root.AddComponent<SelfDeactivator>();
  deactivator->timeToDecative = kEffectSeconds;
  deactivator->isPoolObject = true;
}

struct EffectTemplates {
  EffectTemplates() {
    for (const PooledEffect& effect : kPooledEffects) content::TemplateBuilder(effect.name, &BuildPooledEffect);
  }
};
const EffectTemplates effectTemplates;

HudMenuManager* BuildHud(Scene& scene) {
  Node* root = scene.CreateNode("HUD");
  root->AddComponent<engine::UiCanvas>();
  auto* music = root->AddComponent<engine::AudioSource>();
  music->playOnEnable = false;
  music->loop = true;
  auto* hud = root->AddComponent<HudMenuManager>();
  hud->playerDataTemplate = engine::Assets::Template(content::kPlayerDataTemplate);

  content::BuildLevelEndMenu(scene, *root, *hud);    // the level-end menu with its reward gauge
  content::BuildWinRewardPanel(scene, *root, *hud);  // shown before it after a win
  hud->LastBulletTemplate = engine::Assets::Template(content::kLastBulletTemplate);
  content::BuildPauseMenu(scene, *root, *hud);   // opened by the pause button
  content::BuildReviveMenu(scene, *root, *hud);  // opened by the loss panel's revive button
  hud->loading = Panel(*root, "Loading");
  Node* tempLoading = Panel(*root, "TempLoading");
  // The HUD shows the overlay as the level loads; it goes once play has started.
  tempLoading->AddComponent<SelfDeactivator>()->timeToDecative = HudMenuManager::kStartDelay;
  hud->tempLoading = tempLoading;
  hud->missionInfoPanel = Panel(*root, "MissionInfoPanel");
  hud->outOfAmmoDialouge = Panel(*root, "OutOfAmmoDialog");
  hud->noVideoPopup = Panel(*root, "NoVideoPopup");
  hud->HeadShortObj = Panel(*root, "HeadShot");
  hud->Radar = Panel(*root, "Radar");

  Node* controls = Panel(*root, "Controls", true);
  Node* pause = Panel(*controls, "PauseButton", true);
  pause->AddComponent<engine::Button>()->AddBinding(root, "PauseGame");
  hud->pauseBtn = pause;
  hud->fireBtn = Panel(*controls, "FireButton", true);
  hud->zoomBtn = Panel(*controls, "ZoomButton", true);
  hud->changeGunBtn = Panel(*controls, "ChangeGunButton");
  hud->Croshair = Panel(*controls, "Crosshair", true);
  hud->bullets = Panel(*controls, "Bullets", true);

  Node* thermal = Panel(*controls, "ThermalButton", true);
  hud->thermalViewButton = thermal->AddComponent<engine::Image>();
  thermal->AddComponent<engine::Button>()->AddBinding(root, "ActivateThermalView");
  auto* energy = scene.CreateNode("ThermalEnergy", thermal)->AddComponent<engine::Image>();
  energy->type = engine::ImageType::Filled;
  hud->thermalSlideImage = energy;
  hud->thermalDecreaseRatio = 0.002f;  // 450 frames, 7.5 s at 60 frames per second

  hud->NotificationText = Text(*root, "NotificationText");
  hud->textWave = Text(*root, "WaveText");
  hud->killCountText = Text(*root, "KillCountText");
  hud->MissionStatmentText = Text(*hud->missionInfoPanel, "MissionStatement");
  hud->ReasonToFailText = Text(*hud->gameOverMenu, "ReasonToFail");
  hud->outOfAmmoText = Text(*hud->outOfAmmoDialouge, "OutOfAmmoText");
  hud->ReasonToFailTime = "Time is up!";
  hud->ReasonToOutOfAmmo = "Out of ammunition!";
  hud->HostageRescue_text = "Rescue the hostage!";
  hud->Sucide_Bomber_Detected = "Suicide bomber detected!";
  hud->Wavetext = "Enemies incoming!";
  return hud;
}

// A level's spawn pose and look-at point, generated from its number: levels stand along a ring
// around the scene's centre, facing inward.
void BuildLevel(Scene& scene, Node& parent, int levelNumber, Level& level) {
  const float angle = static_cast<float>(levelNumber) * 37.0f;
  const engine::Quat facing = engine::Quat::Euler(0, angle, 0);
  const Vec3 position = facing * Vec3(0, 0, -40) + Vec3(0, static_cast<float>(levelNumber % 3), 0);
  Node* spawn = scene.CreateNode("PlayerSpawnPoint", &parent);
  spawn->transform.SetPositionAndRotation(position, facing);
  Node* lookAt = scene.CreateNode("PlayerLookAt", &parent);
  lookAt->transform.SetPosition(position + facing * Vec3(0, 0, 25));
  level.playerSpwanPoint = spawn;
  level.playerLookAtPosition = lookAt;
  level.arrowsDisabled = levelNumber < 3;
  level.airstrikeDisabled = levelNumber < 5;
  level.rpgDisabled = levelNumber < 7;
}

void BuildLevelsManager(Scene& scene, LEVEL_ENV env) {
  Node* root = scene.CreateNode("LevelsManager");
  auto* manager = root->AddComponent<LevelsManager>();
  // The level objects of this scene are the campaign levels whose details name it.
  const Node* holder = engine::Assets::Template(content::kPlayerDataTemplate);
  const auto* controller = holder ? holder->GetComponent<PlayerDataController>() : nullptr;
  if (!controller) return;
  const auto& details = controller->levelDetails;
  for (size_t i = 0; i < details.size(); ++i) {
    if (details[i].levelEnv != env) continue;
    const int number = static_cast<int>(i) + 1;
    Node* levelNode = scene.CreateNode("Level_" + std::to_string(number), root);
    auto* level = levelNode->AddComponent<Level>();
    BuildLevel(scene, *levelNode, number, *level);
    levelNode->SetActive(false);
    manager->Levels.resize(std::max(manager->Levels.size(), i + 1));
    manager->Levels[i] = level;
  }
}

void BuildPool(Scene& scene) {
  auto* pool = scene.CreateNode("ObjectPool")->AddComponent<ObjectPool>();
  for (const PooledEffect& effect : kPooledEffects) {
    pool->objectTemplates.emplace_back(engine::Assets::Template(effect.name));
    pool->amountToBuffer.push_back(effect.buffered);
  }
}

// The scene's one player: a copy of the third-person rig template (mover, cameras, crosshair, weapons,
// cover walker), switched off until the placer puts it at the level's spawn point.
void BuildPlayer(Scene& scene) {
  Node* rig = nullptr;
  if (const Node* tmpl = engine::Assets::Template(content::kPlayerRigTemplate)) rig = engine::Instantiate(*tmpl);
  if (!rig) rig = scene.CreateNode("Player");  // the missing template is logged; the level still runs
  rig->name = "Player";
  rig->tag = "Player";
  rig->SetActive(false);
  scene.CreateNode("PlayerCreator")->AddComponent<PlayerCreator>()->selectablePlayer = rig;
}

void BuildCampaignScene(Scene& scene, LEVEL_ENV env) {
  // A dinosaur level is a hunt: its animals are met by the first-person shots alone, so the scene
  // loaded for one has the first-person player in place of the cover rig and its wave side.
  const bool hunt = MConstants::CurrentGameMode == MConstants::GAME_MODES::DINO_MODE;
  BuildHud(scene);
  BuildLevelsManager(scene, env);
  BuildPool(scene);
  if (!hunt) BuildPlayer(scene);
  content::BuildDinoLevels(scene, env);      // the dinosaur levels sent to this scene
  if (env == LEVEL_ENV::Desert01) content::BuildDesert01Navigation(scene);  // its ground is laid by hand
  content::BuildCampaignLevels(scene, env);  // every level's planned waves (and the planned ground)
  content::BuildCampaignSetPieces(scene, env);  // the story and check-point levels on top of their waves
  if (hunt) {
    content::BuildFirstPersonPlayerSide(scene);
  } else {
    content::BuildWavePlayerSide(scene);     // power-ups, health and level line, wired to the rig
  }
  content::AssignEnemyTemplateKeys(scene);   // the spawn points load "Enemy_" + kind
  content::AddGameplayPeriphery(scene, content::GameplayScene::Campaign);
}

}  // namespace

namespace content {

void BuildCampaignSceneBase(Scene& scene, LEVEL_ENV env) {
  BuildHud(scene);
  BuildLevelsManager(scene, env);
  BuildPool(scene);
  BuildPlayer(scene);
}

HudMenuManager* BuildGameplayHud(Scene& scene) { return BuildHud(scene); }

void BuildEffectPool(Scene& scene) { BuildPool(scene); }

}  // namespace content

namespace {

template <LEVEL_ENV Env>
void Build(Scene& scene) {
  BuildCampaignScene(scene, Env);
}

const content::SceneBuilder desert{"Desert01", &Build<LEVEL_ENV::Desert01>};
const content::SceneBuilder beach{"BeachSide", &Build<LEVEL_ENV::BeachSide>};
const content::SceneBuilder city{"City", &Build<LEVEL_ENV::City>};
const content::SceneBuilder oil{"OilExtraction", &Build<LEVEL_ENV::OilExtraction>};

}  // namespace
