#include "content/CampaignSetPieces.h"

#include <string>

#include "content/CampaignPlan.h"
#include "content/PlayerRigTemplate.h"
#include "content/SceneParts.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/AnimalController.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/Audio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "levels/CheckPoint.h"
#include "levels/CheckPointController.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/StoryEventRelay.h"
#include "levels/ZRStoryController.h"

namespace content {
namespace {

using engine::Node;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

// The story: the animal grazes its way down the right of the lanes, well clear of the line of fire,
// from beyond the last wave toward the player's side, stopping to eat at every way point; the gang's
// truck waits at the end of its path.
constexpr const char* kStoryAnimal = "Animal_Gazelle";
constexpr float kStoryLaneX = 13.0f;     // metres right of the spawn point
constexpr float kStoryFrom = 32.0f;      // metres ahead where the path starts ...
constexpr float kStoryTo = 8.0f;         // ... and where it ends
constexpr float kStoryStep = 3.0f;       // metres between grazing stops
constexpr Vec3 kStoryTriggerSize{3, 2, 3};
constexpr float kStorySeconds = 4.0f;    // the cut-scene's length
constexpr float kStoryUpAt = 0.35f;      // share of it after which the animal is gone
// The story camera stands off the path's end toward the lanes and looks at it.
constexpr Vec3 kStoryCameraOffset{-6, 3, -4};

// The check points: flat lit pads on the cover spots, low enough that no shot toward the enemies
// passes through one.
constexpr Vec3 kPadSize{2, 0.6f, 2};
constexpr float kPickSoundSeconds = 0.5f;

// The player's collider that check points know him by: a small trigger at his feet, below every line
// of fire, moving with him.
constexpr float kFeetRadius = 0.3f;

struct Frame {
  Vec3 origin;
  Quat facing;
  Vec3 operator()(Vec3 local) const { return origin + facing * local; }
};

// The level's frame as its waves were laid out: the spawn pose brought down to the floor.
Frame FrameOf(const Level& level) {
  const Node* spawn = level.playerSpwanPoint.Get();
  Vec3 origin = spawn ? spawn->transform.position() : Vec3::Zero();
  origin.y = 0;
  return {origin, spawn ? spawn->transform.rotation() : Quat::Identity()};
}

Node* Prop(Node& parent, std::string name, const char* mesh) {
  Node* n = Child(parent, std::move(name));
  n->AddComponent<engine::MeshRenderer>()->mesh = mesh;
  return n;
}

void BuildStory(Scene& scene, Level& level, const StoryPlan& plan) {
  const Frame f = FrameOf(level);
  Node& root = level.node();

  Node* pathRoot = scene.CreateNode("StoryAnimalPath", &root);
  auto* path = pathRoot->AddComponent<AIWaypointsContainer>();
  for (size_t i = 0; i < plan.path.size(); ++i) {
    path->waypoints.emplace_back(Point(*pathRoot, "Point_" + std::to_string(i), f(plan.path[i]), f.facing));
    path->eatPointNumbers.push_back(static_cast<int32_t>(i));
  }

  const Node* animalTemplate = engine::Assets::Template(kStoryAnimal);
  if (!animalTemplate) {
    engine::Log::Error("content: no ", kStoryAnimal, " for the story of level ", level.node().name);
    return;
  }
  // A copy woken with the level, its path in place from the start.
  Node* animalNode = engine::Instantiate(*animalTemplate, &root);
  animalNode->name = "StoryAnimal";
  animalNode->SetActive(true);
  if (auto* animal = animalNode->GetComponent<AnimalController>()) {
    animal->WayPointRoot = pathRoot;
    animal->isAnimalDataSet = true;
  }

  Node* trigger = Point(root, "StoryTrigger", f(plan.trigger), f.facing);
  auto* box = trigger->AddComponent<engine::BoxCollider>();
  box->SetTrigger(true);
  box->SetSize(kStoryTriggerSize);
  box->SetCenter({0, kStoryTriggerSize.y / 2, 0});
  // The trigger follows a body of its own, so the animal, which has none, is met in it.
  auto* body = trigger->AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  auto* story = trigger->AddComponent<ZRStoryController>();
  level.zRStoryController = story;

  // The rig plays the cut-scene each time it is shown: the truck's men take the animal, then drive off.
  Node* rig = Panel(*trigger, "StoryRig");
  Prop(*rig, "GangTruck", "StoryTruck")->transform.SetLocalPosition({2, 0, 2});
  auto* clips = rig->AddComponent<engine::Animation>();
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "TakeTheAnimal";
  clip->length = kStorySeconds;
  clip->Event(kStoryUpAt, "OnUpAnimationComplete").Event(1, "OnDownAnimationComplete");
  clips->AddClip(clip);
  clips->clip = clip->name;
  rig->AddComponent<StoryEventRelay>();
  story->storyObject = rig;

  Node* enemy = Prop(*trigger, "StoryEnemy", "GangsterStandIn");
  enemy->SetActive(false);
  story->enemyObject = enemy;

  Node* camera = Panel(*trigger, "StoryCamera");
  camera->transform.SetLocalPosition(kStoryCameraOffset);
  camera->AddComponent<engine::Camera>();
  camera->transform.LookAt(trigger->transform.position() + Vec3(0, 1, 0));
  story->storyCamera = camera;
}

void BuildCheckPoints(Scene& scene, Level& level, const std::vector<Vec3>& pads) {
  const Frame f = FrameOf(level);
  Node& root = level.node();

  Node* holder = scene.CreateNode("CheckPoints", &root);
  auto* controller = holder->AddComponent<CheckPointController>();
  auto* pick = holder->AddComponent<engine::AudioSource>();
  pick->playOnEnable = false;
  pick->clip = engine::AudioClip::Make("CheckPointPick", kPickSoundSeconds);
  controller->pickAudioSource = pick;

  const engine::MaterialRef unlit = engine::Material::Make("CheckPointUnlit");
  std::vector<CheckPoint*> chain;
  for (size_t i = 0; i < pads.size(); ++i) {
    Node* pad = Point(*holder, "CheckPoint_" + std::to_string(i + 1), f(pads[i]), f.facing);
    auto* box = pad->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize(kPadSize);
    box->SetCenter({0, kPadSize.y / 2, 0});
    pad->AddComponent<engine::MeshRenderer>()->SetMaterial(unlit);
    auto* point = pad->AddComponent<CheckPoint>();
    auto* beam = Prop(*pad, "Beam", "CheckPointBeam")->GetComponent<engine::MeshRenderer>();
    beam->SetMaterial(unlit);
    point->chilfMesh = beam;
    point->isStartPoint = i == 0;
    point->isFinishPoint = i + 1 == pads.size();
    if (!chain.empty()) chain.back()->nextPoint = pad;
    chain.push_back(point);
  }
  // The finish shows the flare of the way out when it is reached.
  if (!chain.empty()) {
    Node* flare = Prop(*holder, "ExtractionFlare", "Flare");
    flare->transform.SetPosition(chain.back()->transform().position());
    flare->SetActive(false);
    chain.back()->nextPoint = flare;
  }
}

void AddPlayerCollider(PlayerRigParts& rig) {
  Node* feet = Child(*rig.body, "PlayerCollider", {0, kFeetRadius, 0});
  feet->tag = CheckPoint::kPlayerTag;
  feet->layer = kPlayerBodyLayer;
  auto* sphere = feet->AddComponent<engine::SphereCollider>();
  sphere->SetTrigger(true);
  sphere->SetRadius(kFeetRadius);
  // A body of its own, so the still trigger volumes of the scene meet it as it moves.
  auto* body = feet->AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
}

const PlayerRigExtension playerCollider{&AddPlayerCollider};

}  // namespace

StoryPlan PlanStory(int level) {
  StoryPlan plan;
  if (level != kStoryLevel) return plan;
  for (float z = kStoryFrom; z >= kStoryTo - 0.01f; z -= kStoryStep) plan.path.push_back({kStoryLaneX, 0, z});
  plan.trigger = plan.path.back();
  return plan;
}

std::vector<Vec3> PlanCheckPoints(int level) {
  std::vector<Vec3> pads;
  if (level != kCheckPointLevel) return pads;
  for (const PlannedWave& wave : PlanCampaignLevel(level).waves) pads.push_back(wave.cover);
  return pads;
}

void BuildCampaignSetPieces(Scene& scene, LEVEL_ENV) {
  std::vector<LevelsManager*> managers;
  scene.FindAll(managers, true);
  for (LevelsManager* manager : managers) {
    if (!manager->greenCheckPointMaterial) manager->greenCheckPointMaterial = engine::Material::Make("GreenCheckPoint");
    for (size_t i = 0; i < manager->Levels.size(); ++i) {
      Level* level = manager->Levels[i].Get();
      if (!level) continue;
      const int number = static_cast<int>(i) + 1;
      if (const StoryPlan story = PlanStory(number); !story.path.empty()) BuildStory(scene, *level, story);
      if (const std::vector<Vec3> pads = PlanCheckPoints(number); !pads.empty()) BuildCheckPoints(scene, *level, pads);
    }
  }
}

}  // namespace content
