// The survival scene ("Survival"): a ring of five hunting stages round a clearing, fought against
// animals, suicide bombers and kit fighters that the random spawner keeps sending, a machine-gun post,
// a gunner helicopter and a troop-drop helicopter; two villagers stand by the first stage and a
// hostage waits by the second, whose portal the player walks through on his way there. The stage
// design is a plan of a few numbers per stage; the rest is placed around it.
#include <cmath>
#include <string>

#include "content/CampaignScenes.h"
#include "content/Content.h"
#include "content/FirstPersonPlayerSide.h"
#include "content/FirstPersonRigTemplate.h"
#include "content/HuntingPlan.h"
#include "content/SceneParts.h"
#include "content/SpecialEnemyTemplates.h"
#include "enemies/AIWaypointsContainer.h"
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/navigation/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/SurvivalCheckPoint.h"
#include "levels/SurvivalLevel.h"
#include "levels/SurvivalLevelsManager.h"
#include "levels/WaveDataController.h"
#include "player/first_person/SmoothMouseLook.h"

namespace content {
namespace {

using engine::Node;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

constexpr float kGroundSize = 160;     // metres along each side
constexpr float kRingRadius = 16;      // metres from the clearing's middle to each stage point
constexpr float kPointHeight = 1.6f;   // the stage points stand at eye height: the walk looks level
constexpr float kArenaDepth = 28;      // metres ahead of a stage point to the middle of its animals
constexpr float kPathRadius = 3.5f;
// In survival the view turns well beyond a hunt's limits: bombers come from the side.
constexpr float kSurvivalYawLimit = 100;

// One stage: its animals (paths) and how many of them attack, and the kills that end it.
struct StagePlan {
  int paths;
  int attackers;
  int killTarget;
  bool running;
  float attackStart;
};
constexpr StagePlan kStages[] = {
    {3, 0, 3, false, 0},
    {3, 0, 3, true, 0},
    {3, 1, 3, false, 14},
    {4, 0, 4, false, 0},
    {4, 2, 4, false, 10},
};
static_assert(std::size(kStages) == 5, "the ring has five stages");

const char* const kOrdinary[] = {"Gazelle", "Zebra", "Wildebeest"};
// Only from index 3 on are the attack stages' animals picked.
const char* const kAttacking[] = {"Gazelle", "Zebra", "Wildebeest", "Hyena", "Wolf", "Lion"};

Vec3 StagePoint(int i) {
  const float a = 2 * engine::PI * static_cast<float>(i) / 5;
  return {kRingRadius * std::sin(a), 0, -kRingRadius * std::cos(a)};
}

Node* Root(Node& parent, std::string name, const std::vector<Vec3>& points) {
  Node* root = parent.scene()->CreateNode(std::move(name), &parent);
  auto* container = root->AddComponent<AIWaypointsContainer>();
  for (size_t i = 0; i < points.size(); ++i) container->waypoints.emplace_back(Point(*root, "Point_" + std::to_string(i), points[i]));
  return root;
}

std::vector<engine::Ref<Node>> AnimalTemplates(std::span<const char* const> names) {
  std::vector<engine::Ref<Node>> list;
  for (const char* name : names) {
    for (const Species& s : AllSpecies()) {
      if (std::string_view(s.name) == name) list.emplace_back(engine::Assets::Template(AnimalTemplateKey(s)));
    }
  }
  return list;
}

SurvivalLevel* BuildStage(Node& ringRoot, int index, const StagePlan& plan) {
  Node* node = Child(ringRoot, "Stage_" + std::to_string(index + 1));
  auto* stage = node->AddComponent<SurvivalLevel>();
  const Vec3 at = StagePoint(index);
  stage->playerSpawnPoint = Point(*node, "PlayerSpawnPoint", at);
  stage->RegisterEnemyToKill = plan.killTarget;
  stage->continuosRunningMission = plan.running;
  stage->animalAttackMission = plan.attackers > 0;
  stage->attackingAnimalsCount = plan.attackers;
  stage->attackStartSeconds = plan.attackStart;
  for (int p = 0; p < plan.paths; ++p) {
    const float across = (static_cast<float>(p) - static_cast<float>(plan.paths - 1) / 2) * (2 * kPathRadius + 2);
    const Vec3 centre = at + Vec3(across, 0, kArenaDepth + static_cast<float>(p % 2) * 4);
    std::vector<Vec3> loop;
    for (int k = 0; k < 5; ++k) {
      const float a = 2 * engine::PI * static_cast<float>(k) / 5;
      loop.push_back(centre + Vec3(kPathRadius * std::sin(a), 0, kPathRadius * std::cos(a)));
    }
    stage->wayPointsForThatLevel.emplace_back(Root(*node, "Path_" + std::to_string(p), loop));
  }
  // The attack run comes straight at the stage point and strikes there (its last way point).
  const Vec3 from = at + Vec3(0, 0, kArenaDepth);
  stage->attackWayPoints =
      Root(*node, "AttackPath", {from, at + Vec3(2, 0, kArenaDepth * 0.5f), at + Vec3(0, 0, 4), at + Vec3(0, 0, 1)});
  node->SetActive(false);
  return stage;
}

// The stage point the player walks to: a box trigger, off until the walk there begins.
Node* BuildStagePoint(Node& ringRoot, int index) {
  Node* point = Point(ringRoot, "StagePoint_" + std::to_string(index + 1), StagePoint(index) + Vec3(0, kPointHeight, 0));
  auto* box = point->AddComponent<engine::BoxCollider>();
  box->SetTrigger(true);
  box->SetSize({3, 4, 3});
  box->SetEnabled(false);
  point->AddComponent<SurvivalCheckPoint>();
  return point;
}

SurvivalLevelsManager* BuildRing(Scene& scene) {
  Node* root = scene.CreateNode("SurvivalLevelsManager");
  auto* ring = root->AddComponent<SurvivalLevelsManager>();
  std::vector<Node*> points;
  for (int i = 0; i < 5; ++i) {
    ring->survivalLevels.emplace_back(BuildStage(*root, i, kStages[i]));
    points.push_back(BuildStagePoint(*root, i));
  }
  for (int i = 0; i < 5; ++i) points[static_cast<size_t>(i)]->GetComponent<SurvivalCheckPoint>()->nextLevelPoint = points[static_cast<size_t>((i + 1) % 5)];
  ring->nextPoint = points[1];
  ring->animals = AnimalTemplates(kOrdinary);
  ring->attackingAnimals = AnimalTemplates(kAttacking);
  return ring;
}

void Wave(Node& root, const char* name, int total, int bombers, int knives, int gunners, int drones, int shootMin) {
  auto* w = Child(root, name)->AddComponent<WaveData>();
  w->TotalEnemy = total;
  w->TotalSucideBumber = bombers;
  w->MinSucideShootCount = shootMin;
  w->MaxSucideShootCount = shootMin + 2;
  w->TotalknifeEnemy = knives;
  w->MinknifeEnemyHealth = 40;
  w->MaxknifeEnemyHealth = 60;
  w->knifeEnemyDamageToPlayer = 10;
  w->TotalGunner = gunners;
  w->MinGunnerHealth = 40;
  w->MaxGunnerHealth = 70;
  w->GunnerShootRange = 35;
  w->GunnerDamageToPlayer = 2;
  w->TotalFlyingenemy = drones;
  root.GetComponent<WaveDataController>()->Waves.emplace_back(w);
}

void BuildSpawner(Scene& scene) {
  Node* root = scene.CreateNode("WaveDataController");
  auto* spawner = root->AddComponent<WaveDataController>();
  spawner->SucideBoomberTemplate = {engine::Assets::Template(kSuicideBomberTemplate)};
  spawner->knifeEnmyTemplate = {engine::Assets::Template(kKnifeFighterTemplate)};
  spawner->GunnerTemplate = {engine::Assets::Template(kKitGunnerTemplate)};
  spawner->FlyingEnemyTemplate = {engine::Assets::Template(kAttackDroneTemplate)};
  spawner->ParticleTemplate = engine::Assets::Template(kSpawnEffectTemplate);
  for (int id : {0, 2, 3}) spawner->Dropablegun.emplace_back(engine::Assets::Template(FirstPersonGunPickupKey(id)));
  spawner->spherecastradias = 0.4f;
  // A slow start, then the last wave again and again, tougher each time.
  Wave(*root, "Wave_1", 2, 2, 0, 0, 0, 1);
  Wave(*root, "Wave_2", 3, 2, 1, 1, 0, 1);
  Wave(*root, "Wave_3", 4, 2, 0, 1, 1, 2);
}

void BuildManager(Scene& scene) {
  Node* root = scene.CreateNode("LevelsManager");
  auto* manager = root->AddComponent<LevelsManager>();
  manager->rain = Panel(*root, "Rain");
  manager->HealthItem = engine::Assets::Template(kFirstPersonHealthPickupTemplate);
  for (int i = 0; i < 4; ++i) {
    const float a = 2 * engine::PI * (static_cast<float>(i) + 0.5f) / 4;
    manager->survivalModeSpwanPoints.emplace_back(Point(*root, "SpawnPoint_" + std::to_string(i), Vec3(40 * std::sin(a), 0, 40 * std::cos(a))));
  }
}

void BuildGround(Scene& scene) {
  Node* ground = scene.CreateNode("Ground");
  ground->tag = "Ground";
  ground->transform.SetLocalPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<engine::BoxCollider>()->SetSize(Vec3(kGroundSize, 1, kGroundSize));
  ground->AddComponent<engine::NavStatic>();
}

void BuildSetPieces(Scene& scene) {
  Node* root = scene.CreateNode("SetPieces");
  // A post watching the third stage's field and a helicopter circling the clearing.
  PlaceMachineGunPost(*root, StagePoint(2) + Vec3(-14, 0, 34), 200, 0.4f);
  PlaceGunnerHelicopter(*root, Vec3(0, 0, 30), 25, 18, 150, 0.3f);
  PlaceTroopHelicopter(*root, StagePoint(3) + Vec3(10, 9, 24), 3);
  // Villagers by the first stage and a hostage by the second.
  PlaceCivilian(*root, "Villager_1", StagePoint(0) + Vec3(-12, 0, 14), StagePoint(0) + Vec3(-40, 0, 30));
  PlaceCivilian(*root, "Villager_2", StagePoint(0) + Vec3(12, 0, 16), StagePoint(0) + Vec3(40, 0, 30));
  const Vec3 second = StagePoint(1);
  PlaceHostage(*root, second + Vec3(5, 0, 6), second + Vec3(30, 0, -20), (StagePoint(0) + StagePoint(1)) * 0.5f);
}

void BuildSurvivalHud(HudMenuManager& hud) {
  Node* menu = hud.gameOverMenu.Get();
  Node& parent = menu ? *menu : hud.node();
  hud.TotalKill = Text(parent, "TotalKill");
  hud.BestKill = Text(parent, "BestKill");
  hud.Sucide_Bomber_Detected = "Suicide bomber coming!";
  hud.Wavetext = "Enemy wave incoming!";
}

void BuildSurvival(Scene& scene) {
  HudMenuManager* hud = BuildGameplayHud(scene);
  BuildSurvivalHud(*hud);
  BuildManager(scene);
  BuildRing(scene);
  BuildSpawner(scene);
  BuildEffectPool(scene);
  BuildGround(scene);
  BuildSetPieces(scene);
  BuildFirstPersonPlayerSide(scene);
  if (SmoothMouseLook* look = hud->SmoothMouseLook.Get()) {
    look->minimumX = -kSurvivalYawLimit;
    look->maximumX = kSurvivalYawLimit;
  }
}

const SceneBuilder survival{"Survival", &BuildSurvival};

}  // namespace
}  // namespace content
