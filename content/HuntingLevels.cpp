/*
 * Turns level plans into scene objects. BuildHuntLevels asks PlanHuntLevel for each number and
 * passes the plan to BuildHuntLevel, which fills a Level with its flags, spawn point, paths and
 * guards and leaves it switched off. Plans give positions in metres relative to the spawn point,
 * so they go through the level's Frame before anything is placed. When a level is switched on, a
 * start animation shared by the levels creates its animals and opens the objective view. The
 * briefing and the clock are built by functions of their own, apart from any level.
 */
#include "content/HuntingLevels.h"
#include "content/PeripheryContent.h"

#include <memory>
#include <string>

#include "content/SceneParts.h"
#include "content/SpecialEnemyTemplates.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/DestroableHelicopterCtRL.h"
#include "enemies/FOVDetection.h"
#include "enemies/MachineGunCtrl.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "levels/InstructionPanel.h"
#include "levels/Level.h"
#include "levels/LevelKillTarget.h"
#include "levels/LevelsManager.h"
#include "levels/Timer.h"

namespace content {
namespace {

using engine::Node;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

// 37 shares no factor with 360, so no two levels of a set get the same heading: level 11 turns by
// 407, which is 47, against 37 for level 1.
constexpr float kLevelTurn = 37.0f;    // degrees between neighbouring levels on the ring
constexpr float kLookAhead = 25.0f;    // metres from the spawn point to the point the player faces
constexpr float kTowerWidth = 3.0f;    // metres along each side of a post's watch tower

// The level's frame: its spawn pose, x to the right, z ahead.
struct Frame {
  Vec3 origin;
  Quat facing;
  Vec3 operator()(Vec3 local) const { return origin + facing * local; }
};

// The spawn point lies behind the scene's centre and looks through it: local (0, 0,
// kHuntSpawnRing) comes out at the world's origin. Flying level 3 turns by 3 * 37 + 12 = 123
// degrees.
Frame FrameOf(const HuntLevelPlan& plan) {
  const Quat facing = Quat::Euler(0, static_cast<float>(plan.level) * kLevelTurn + RingOffset(plan.set), 0);
  return {facing * Vec3(0, 0, -kHuntSpawnRing), facing};
}

// The level's own start, as its animation: the animals are created and the objective view opens as
// soon as the level wakes.
engine::AnimatorControllerRef LevelStart() {
  // Built on the first call and shared from then on, so a change to it reaches every level.
  static const engine::AnimatorControllerRef controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "HuntLevelStart";
    engine::AnimatorLayer& base = c->AddLayer("Base");
    // Both events sit at time 0, animals first. They name their methods as text, so a renamed
    // method has to be renamed here too.
    base.AddState("Start", 1.0f, false).Event(0, "InstantiateAnimals").Event(0, "ObjectiveCamDelay");
    return c;
  }();
  return controller;
}

// Way points keep the order of the given points, and eatPoints holds numbers along that walk, so
// reordering the points moves the eating stops. Attack runs pass no eatPoints.
Node* Root(Scene& scene, Node& parent, std::string name, const Frame& f, const std::vector<Vec3>& points,
           const std::vector<int32_t>& eatPoints = {}) {
  Node* root = scene.CreateNode(std::move(name), &parent);
  auto* container = root->AddComponent<AIWaypointsContainer>();
  for (size_t i = 0; i < points.size(); ++i) {
    container->waypoints.emplace_back(Point(*root, "Point_" + std::to_string(i), f(points[i]), f.facing));
  }
  container->eatPointNumbers = eatPoints;
  return root;
}

// A missing template is logged and returned as null. The caller still stores the entry, which
// keeps the animal list in step with the path list.
Node* Template(const Species& species) {
  Node* t = engine::Assets::Template(AnimalTemplateKey(species));
  if (!t) engine::Log::Error("content: no template for ", species.name);
  return t;
}

// A gunner of the plan, turned to the player's spawn point (a post) and with the plan's health, damage
// and view. A post above the ground stands on a watch tower.
void PlaceGunner(Node& level, const Frame& f, const PlannedGunner& g, int number) {
  const std::string suffix = "_" + std::to_string(number);
  FOVDetection* view = nullptr;
  switch (g.kind) {
    case GunnerKind::Post: {
      const Vec3 at = f(g.position);
      // The box fills the space under the gunner: for a post at height 6 it is 3 by 6 by 3 with
      // its centre at 3, so its top is where the post stands.
      if (g.position.y > 0) {
        Node* tower = Point(level, "WatchTower" + suffix, f(Vec3(g.position.x, 0, g.position.z)), f.facing);
        auto* box = tower->AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(kTowerWidth, g.position.y, kTowerWidth));
        box->SetCenter(Vec3(0, g.position.y / 2, 0));
      }
      const Vec3 toSpawn = f.origin - at;
      // Atan2 takes x before z because a heading of 0 looks along z: a spawn point straight along
      // +x gives 90 degrees. Height is left out, so the post turns but does not tilt.
      const float facing = engine::Mathf::Atan2(toSpawn.x, toSpawn.z) * engine::Rad2Deg;
      Node* post = PlaceMachineGunPost(level, at, facing, g.playerDamage);
      post->name += suffix;
      auto* sink = post->GetComponent<MachineGunCtrl>();
      // PlaceMachineGunPost takes the damage but not the health, so the health is set here; the
      // drone and helicopter calls pass both.
      sink->health = g.health;
      view = sink->FOVDetection.Get();
      break;
    }
    case GunnerKind::Drone: {
      std::vector<Vec3> loop;
      for (const Vec3& p : GunnerStations(g)) loop.push_back(f(p));
      Node* drone = PlaceAttackDrone(level, loop, g.health, g.playerDamage);
      drone->name += suffix;
      view = drone->GetComponent<FOVDetection>();
      break;
    }
    case GunnerKind::Helicopter: {
      // The centre is given on the ground and the flying height apart from it: a plan position of
      // (0, 16, 50) becomes the point (0, 0, 50) and a height of 16.
      Node* heli = PlaceGunnerHelicopter(level, f(Vec3(g.position.x, 0, g.position.z)), g.radius, g.position.y, g.health,
                                         g.playerDamage);
      heli->name += suffix;
      auto* ctrl = heli->GetComponent<DestroableHelicopterCtRL>();
      ctrl->maxRadius = g.sight;
      ctrl->maxAngle = g.cone;
      // The helicopter's own controller holds its sight and cone, so the FOVDetection step below
      // does not apply.
      return;
    }
  }
  if (view) {
    view->maxRadius = g.sight;
    view->maxAngle = g.cone;
  }
}

}  // namespace

// Added to each heading of the set: level 1 stands at 37 degrees for Green and at 61 for Expert.
float RingOffset(HuntSet set) {
  switch (set) {
    case HuntSet::Flying: return 12.0f;
    case HuntSet::Expert: return 24.0f;
    case HuntSet::Dino: return 18.0f;
    default: return 0.0f;
  }
}

// Each decoration, and each animal with an attack run, needs at least one path point in the plan,
// since front() is called without a test.
Level* BuildHuntLevel(Scene& scene, Node& parent, const HuntLevelPlan& plan, std::string name) {
  Node* node = scene.CreateNode(std::move(name), &parent);
  auto* level = node->AddComponent<Level>();
  level->isTimedMission = plan.timed;
  level->levelTime = plan.levelTime;
  level->continuosRunningMission = plan.continuousRun;
  level->animalAttackMission = plan.animalAttack;
  level->escapeAttackMission = plan.escapeAttack;
  level->huntAnimalAttackMission = plan.huntAttack;
  level->waypointDurationTime = plan.waypointDurationTime;
  // The target can exceed the animals and gunners placed: PlanHuntLevel asks for one more kill
  // where the animals keep running.
  level->RegisterEnemyToKill = plan.killTarget;
  // The plan holds a plain number, 0 to 3, so the order of the enum decides which environment it
  // means.
  level->environmentNumber = static_cast<Level::UnderWaterEnvironments>(plan.underwaterEnvironment);
  level->ObjectiveAnimals = plan.objectives;
  level->missionStatement = plan.missionStatement;

  const Frame f = FrameOf(plan);
  level->playerSpwanPoint = Point(*node, "PlayerSpawnPoint", f.origin, f.facing);
  level->playerLookAtPosition = Point(*node, "PlayerLookAt", f(Vec3(0, 0, kLookAhead)), f.facing);
  for (size_t i = 0; i < plan.animals.size(); ++i) {
    const PlannedAnimal& a = plan.animals[i];
    level->animals.emplace_back(Template(*a.species));
    level->wayPointsForThatLevel.emplace_back(Root(scene, *node, "Path_" + std::to_string(i), f, a.path, a.eatPoints));
    if (!a.attack.empty()) {
      // The run starts where the walk does, so an animal leaves its path without a jump.
      std::vector<Vec3> run{a.path.front()};
      run.insert(run.end(), a.attack.begin(), a.attack.end());
      // With the start added, an escape of three points becomes four and a charge of four becomes
      // five, with the point in front of the player third.
      level->attackWayPointsList.emplace_back(Root(scene, *node, "AttackPath_" + std::to_string(i), f, run));
    }
  }
  level->showDummyAnimals = !plan.decorations.empty();
  for (size_t i = 0; i < plan.decorations.size(); ++i) {
    const PlannedAnimal& d = plan.decorations[i];
    level->dummyAnimals.emplace_back(Template(*d.species));
    // A decoration faces the player's side of the scene.
    const Quat towardPlayer = f.facing * Quat::Euler(0, 180, 0);
    level->dummyAnimalsSpawnPoints.emplace_back(Point(*node, "DecorationSpot_" + std::to_string(i), f(d.path.front()), towardPlayer));
  }
  if (plan.set == HuntSet::UnderWater) {
    // The objective camera of a fish level looks at the shoal from behind the player.
    level->objectiveCamForFishes = Panel(*node, "FishCamera");
    level->objectiveCamForFishes->transform.SetPositionAndRotation(f(Vec3(0, 4, -6)), f.facing);
  }
  for (int i = 0; i < plan.civilians; ++i) {
    // Villagers alternate between left and right: the first gets (-9, 0, 10) and (-40, 0, 0), the
    // second the same points mirrored.
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    PlaceCivilian(*node, "Villager_" + std::to_string(i + 1), f(Vec3(side * 9, 0, 10)), f(Vec3(side * 40, 0, 0)));
  }
  for (size_t i = 0; i < plan.gunners.size(); ++i) PlaceGunner(*node, f, plan.gunners[i], static_cast<int>(i) + 1);
  if (HasTargetRange(plan)) AddTargetRange(*node, f.origin, f.facing);
  node->AddComponent<LevelKillTarget>();
  node->AddComponent<engine::Animator>()->runtimeAnimatorController = LevelStart();
  // Switched off once everything is attached; switching the level on is what sets off the events
  // of LevelStart.
  node->SetActive(false);
  return level;
}

void BuildHuntLevels(Scene& scene, LevelsManager& manager, std::vector<engine::Ref<Level>>& list, HuntSet set,
                     const char* prefix, bool infrared) {
  const int count = HuntLevelCount(set);
  // Sized up front because levels are written by index: level n goes into slot n - 1.
  list.resize(static_cast<size_t>(count));
  for (int n = 1; n <= count; ++n) {
    Level* level = BuildHuntLevel(scene, manager.node(), PlanHuntLevel(set, n), prefix + std::to_string(n));
    level->isInfraredMission = infrared;
    list[static_cast<size_t>(n - 1)] = level;
  }
}

InstructionPanel* BuildBriefing(Node& parent) {
  Node* root = Panel(parent, "Briefing", true);
  auto* briefing = root->AddComponent<InstructionPanel>();
  briefing->missionInfo = Text(*root, "MissionInfo");
  briefing->reward = Text(*root, "Reward");
  Node* begin = Panel(*root, "BeginButton", true);
  begin->AddComponent<engine::Button>()->AddBinding(root, "MissionPanelOff");
  briefing->beginBtn = begin;
  // Hangs under parent and not under the briefing, so closing the briefing does not hide the
  // objective view with it.
  briefing->objectiveCameraThings = Panel(parent, "ObjectiveView");
  return briefing;
}

Timer* BuildLevelClock(Node& parent) {
  Node* root = Child(parent, "Clock");
  auto* clock = root->AddComponent<Timer>();
  // The label shows this text until the clock first writes to it.
  clock->timerLabel = Text(*root, "Time", "00 : 00");
  return clock;
}

}  // namespace content
