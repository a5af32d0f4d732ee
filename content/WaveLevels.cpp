#include "content/WaveLevels.h"
#include "content/SceneParts.h"

#include <string>
#include <vector>

#include "content/PlayerRigTemplate.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/CreateEnemy.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiCanvas.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/ZRCountDownImage.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "player/AnimationIK.h"
#include "player/CameraController.h"
#include "player/ThirdPersonInputs.h"
#include "player/ThirdPersonMover.h"
#include "player/WeaponController.h"
#include "player/ZRCover.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRDropArrow.h"

namespace content {
namespace {

using engine::Node;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

/// The enemy kinds of each wave's spawn points (the second wave brings the boss).
constexpr ENEMY_AI kWaveKinds[kWavesPerLevel][kSpawnPointsPerWave] = {
    {ENEMY_AI::GANSTER1, ENEMY_AI::GANSTER2},
    {ENEMY_AI::GANSTER3, ENEMY_AI::BOSS_GANGSTER1},
};

// A wave in front of the level's spawn pose: its cover `ahead` metres along the facing, `side` metres
// to the right, the enemies 18 m beyond the cover.
ZRWave* BuildWave(Scene& scene, Node& levelNode, int waveIndex, Vec3 from, Vec3 coverAt, Quat facing) {
  Node* waveNode = scene.CreateNode("Wave_" + std::to_string(waveIndex + 1), &levelNode);
  auto* wave = waveNode->AddComponent<ZRWave>();

  Node* coverNode = Point(*waveNode, "Cover", coverAt, facing);
  auto* cover = coverNode->AddComponent<ZRCover>();
  cover->currentCoverType = waveIndex % 2 == 0 ? CoverType::CROUCH_LEFT : CoverType::CROUCH_RIGHT;
  cover->playerPoint = Point(*coverNode, "PlayerPoint", coverAt, facing);
  cover->aimPosPoint = Point(*coverNode, "AimPosPoint", coverAt + facing * Vec3{0, 0, -0.5f}, facing);
  cover->covercamPoint = Point(*coverNode, "CoverCamPoint", coverAt + facing * Vec3{0, 1.2f, -1.5f}, facing);
  cover->aimPoint = Point(*coverNode, "AimPoint", coverAt + facing * Vec3{0.4f, 1.6f, -0.5f}, facing);
  cover->aimOffset = Vec3{0.35f, 0.1f, -0.8f};
  wave->zrCover = cover;

  // The walk bends through one point half-way, so that it never runs straight through the cover.
  Node* pathNode = scene.CreateNode("WayPoints", waveNode);
  auto* path = pathNode->AddComponent<AIWaypointsContainer>();
  const Vec3 halfWay = from + (coverAt - from) * 0.5f + facing * Vec3{1.5f, 0, 0};
  path->waypoints.emplace_back(Point(*pathNode, "Point_0", halfWay));
  wave->waypointsContainer = path;

  wave->airStrikePoint = Point(*waveNode, "AirStrikePoint", coverAt + facing * Vec3{0, 60, -80}, facing);
  for (int i = 0; i < kSpawnPointsPerWave; ++i) {
    const ENEMY_AI kind = kWaveKinds[waveIndex][i];
    const Vec3 at = coverAt + facing * Vec3{i == 0 ? -3.0f : 3.0f, 0, 18};
    Node* spawn = Point(*waveNode, "Spawn_" + std::string(EnemyKindName(kind)) + "_" + std::to_string(i), at,
                        facing * Quat::Euler(0, 180, 0));
    spawn->AddComponent<CreateEnemy>();
  }
  return wave;
}

// A power-up button bound to `method`, with its video badge and charge count.
Node* PowerUpButton(Node& parent, Node& side, const char* name, const char* method,
                    engine::Ref<Node>* badge, engine::Ref<engine::Label>* count) {
  Node* button = Panel(parent, name, true);
  button->AddComponent<engine::Image>();
  button->AddComponent<engine::Button>()->AddBinding(&side, method);
  if (badge) *badge = Panel(*button, "VideoBadge", false);
  if (count) *count = Text(*button, "Count");
  return button;
}

template <typename T>
T* FindInScene(const Scene& scene) {
  std::vector<T*> all;
  scene.FindAll(all, true);
  return all.empty() ? nullptr : all.front();
}

void WireRig(const Scene& scene, ZrPlayerUIController& side) {
  FollowWayPoints* walker = FindInScene<FollowWayPoints>(scene);
  if (!walker) return;  // the rig comes later; the side's references stay empty
  side.followWayPoints = walker;
  side.cameraController = walker->cameraController;
  if (CameraController* follow = walker->cameraController.Get()) side.playerCamera = follow->GetComponent<engine::Camera>();
  Node& rigRoot = walker->node().parent() ? *walker->node().parent() : walker->node();
  if (auto* crosshair = rigRoot.GetComponentInChildren<ZRCrossHairController>(true)) side.zRCrossHairController = crosshair;
  if (auto* weapons = rigRoot.GetComponentInChildren<WeaponController>(true)) side.weaponController = weapons;
  Node* chest = walker->node().FindDeep("Chest");
  side.playerTagetBoneTransform = chest ? chest : &walker->node();
}

}  // namespace

void AttachCoverWalker(PlayerRigParts& rig) {
  if (!rig.body) return;
  auto* walker = rig.body->AddComponent<FollowWayPoints>();
  walker->thirdPersonInputs = rig.inputs;
  walker->thirdPersonMover = rig.mover;
  walker->cameraController = rig.follow;
  walker->camTarget = rig.cameraTarget;
  walker->animationIK = rig.ik;
}

void BuildWaveLevel(Scene& scene, Level& level, int levelNumber) {
  Node* spawn = level.playerSpwanPoint.Get();
  // The desert floor is flat at height 0: the walk's points stand on it, whatever the spawn height.
  Vec3 start = spawn ? spawn->transform.position() : Vec3::Zero();
  start.y = 0;
  const Quat facing = spawn ? spawn->transform.rotation() : Quat::Identity();
  // Covers step forward and alternate sides; later levels push them a little further apart.
  const float spacing = 7.0f + static_cast<float>(levelNumber % 3);
  Vec3 from = start;
  ZRWave* previous = nullptr;
  for (int i = 0; i < kWavesPerLevel; ++i) {
    const Vec3 coverAt = start + facing * Vec3{i % 2 == 0 ? 1.5f : -1.5f, 0, spacing * static_cast<float>(i + 1)};
    ZRWave* wave = BuildWave(scene, level.node(), i, from, coverAt, facing);
    wave->isStartWave = i == 0;
    wave->isFinalWave = i == kWavesPerLevel - 1;
    if (previous) previous->nextWave = &wave->node();
    previous = wave;
    from = coverAt;
  }
}

void BuildWavePlayerSide(Scene& scene) {
  Node* root = scene.CreateNode("WavePlayerSide");
  root->SetActive(false);
  root->AddComponent<engine::UiCanvas>();
  auto* side = root->AddComponent<ZrPlayerUIController>();

  Node* controls = Panel(*root, "InputControls", true);
  side->inputControls = controls;
  Node* buttons = Panel(*root, "GamePlayControls", true);
  side->gamePlayControls = buttons;
  side->machineGunBtn = PowerUpButton(*buttons, *root, "MachineGunBtn", "OnMachineGunClick", &side->adBtn, &side->machineGuncountDT);
  side->RpgBtn = PowerUpButton(*buttons, *root, "RpgBtn", "OnRpgClick", &side->adBtnRpg, &side->rpgcountDT);
  side->shotGunBtn = PowerUpButton(*buttons, *root, "ShotGunBtn", "OnShotGun", nullptr, nullptr);
  side->gunBtn = PowerUpButton(*buttons, *root, "GunBtn", "OnSniperGun", nullptr, nullptr);
  Node* extra = Panel(*buttons, "ExtraButtons", false);  // shown once the level has started
  side->extraBtnsToHide = extra;
  side->AirStrikeBtn = PowerUpButton(*extra, *root, "AirStrikeBtn", "OnAirStrike", &side->adBtnAirStrike, &side->airStrikecountDT);
  side->arrowsBtn = PowerUpButton(*extra, *root, "ArrowsBtn", "AttackByArrow", &side->adBtnArrow, &side->arrowcountDT);
  side->machineGunInfo = Panel(*buttons, "MachineGunInfo", false);

  side->tapToZoom = Panel(*root, "TapToZoom", false);
  side->swipeToAim = Panel(*root, "SwipeToAim", false);
  side->releaseToShoot = Panel(*root, "ReleaseToShoot", false);
  side->holdToShoot = Panel(*root, "HoldToShoot", false);

  Node* panel = Panel(*root, "WaveDetails", false);
  side->waveDetails = panel;
  for (int i = 0; i < 3; ++i) {
    Node* row = Panel(*panel, "Row_" + std::to_string(i), false);
    side->WaveUIDetails.push_back({row, scene.CreateNode("Icon", row)->AddComponent<engine::Image>(), Text(*row, "Count")});
  }
  side->levelDetailTxt = Text(*root, "LevelLine");
  Node* health = Panel(*root, "HealthBar", true);
  side->HealthBar = health;
  auto* fill = scene.CreateNode("Fill", health)->AddComponent<engine::Image>();
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  side->healthBar = fill;
  side->healthText = Text(*health, "HealthText");
  side->fadeAnimation = Panel(*root, "HitFlash", false);
  side->playerHitAudioSource = root->AddComponent<engine::AudioSource>();
  side->playerHitAudioSource->playOnEnable = false;
  side->goldAnim = Panel(*root, "GoldAnimation", false);
  side->distanceDetails = Text(*root, "Distance");
  side->missionMianObject = Panel(*root, "MissionLine", false);
  side->missionInfoText = Text(*side->missionMianObject, "MissionText");
  Node* indicators = Panel(*root, "Indicators", true);
  side->indicatorCanvas = indicators->AddComponent<engine::UiCanvas>();

  Node* wait = Panel(*root, "ArrowWait", false);
  auto* countDown = wait->AddComponent<ZRCountDownImage>();
  countDown->timerImage = wait->AddComponent<engine::Image>();
  countDown->timerText = Text(*wait, "Seconds");
  side->arrowWaitObject = wait;
  Node* arrows = scene.CreateNode("ArrowStrike");
  arrows->SetActive(false);
  side->arrowAttackManager = arrows->AddComponent<ZRDropArrow>();
  Node* strike = scene.CreateNode("AirStrikeRig");
  strike->SetActive(false);
  side->airStrike = strike;

  if (HudMenuManager* hud = FindInScene<HudMenuManager>(scene)) side->bgAudioSource = hud->GetComponent<engine::AudioSource>();
  WireRig(scene, *side);
  root->SetActive(true);
}

void BuildDesert01Waves(Scene& scene) {
  if (LevelsManager* manager = FindInScene<LevelsManager>(scene)) {
    for (size_t i = 0; i < manager->Levels.size(); ++i) {
      if (Level* level = manager->Levels[i].Get()) BuildWaveLevel(scene, *level, static_cast<int>(i) + 1);
    }
  }
  BuildWavePlayerSide(scene);
}

namespace {
const PlayerRigExtension coverWalker{&AttachCoverWalker};
}  // namespace

}  // namespace content
