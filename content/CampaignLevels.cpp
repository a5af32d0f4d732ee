#include "content/CampaignLevels.h"
#include "content/SceneParts.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/CampaignPlan.h"
#include "content/EnemySpawning.h"
#include "content/VehicleContent.h"
#include "content/PowerUpContent.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/CreateEnemy.h"
#include "enemies/CustomOffMeshLink.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/navigation/NavStatic.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/ZRLevelDetails.h"
#include "levels/ZRWave.h"
#include "player/ZRCover.h"

namespace content {
namespace {

using engine::Node;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

constexpr float kCoverCameraPitch = 5.0f;  // degrees

// The level's frame: its spawn pose, x to the right, z ahead.
struct Frame {
  Vec3 origin;
  Quat facing;
  Vec3 operator()(Vec3 local) const { return origin + facing * local; }
};

AIWaypointsContainer* Points(Scene& scene, Node& parent, const char* name, const std::vector<Vec3>& at, Quat facing) {
  Node* n = scene.CreateNode(name, &parent);
  auto* container = n->AddComponent<AIWaypointsContainer>();
  for (size_t i = 0; i < at.size(); ++i) {
    container->waypoints.emplace_back(Point(*n, "Point_" + std::to_string(i), at[i], facing));
  }
  return container;
}

// A cover spot turned toward the middle of its wave's enemies (`target`, level frame): the player
// crouches facing them, and on arrival turns the camera to its look-at point there, so the aim view
// holds the whole wave instead of looking down the walk's last stretch.
ZRCover* Cover(Node& waveNode, const Frame& f, Vec3 local, Vec3 target, bool left) {
  const Vec3 at = f(local);
  Vec3 ahead = target - local;
  ahead.y = 0;
  const Quat facing = ahead.SqrMagnitude() > 1e-4f ? f.facing * Quat::LookRotation(ahead) : f.facing;
  const Frame c{at, facing};
  Node* node = Point(waveNode, "Cover", at, facing);
  auto* cover = node->AddComponent<ZRCover>();
  cover->currentCoverType = left ? CoverType::CROUCH_LEFT : CoverType::CROUCH_RIGHT;
  cover->playerPoint = Point(*node, "PlayerPoint", at, facing);
  cover->aimPosPoint = Point(*node, "AimPosPoint", c(Vec3(0, 0, -0.5f)), facing);
  cover->covercamPoint = Point(*node, "CoverCamPoint", c(Vec3(0, 1.2f, -1.5f)), facing);
  cover->aimPoint = Point(*node, "AimPoint", c(Vec3(0.4f, 1.6f, -0.5f)), facing);
  cover->lookAtPoint = Point(*node, "LookAtPoint", f(target + Vec3(0, 1.3f, 0)), facing);
  cover->aimOffset = Vec3(0.35f, 0.1f, -0.8f);
  return cover;
}

// A leg of a beat over an off-mesh link: a point a little before its start and one a little beyond its
// end, so the walk from the one to the other has to take the link.
struct LinkLeg {
  Vec3 before, beyond;
};
constexpr float kLinkLegMargin = 0.5f;   // metres before and beyond the link's ends
constexpr float kFloorTolerance = 0.5f;  // metres from the floor's height at which a link starts on it

// The legs that start on the floor (height 0 in every environment), where the enemies stand: a leg
// from a roof would first need a long walk up to it.
std::vector<LinkLeg> LinkLegs(const Scene& scene) {
  std::vector<engine::OffMeshLink*> links;
  scene.engine().FindAllOfType(scene, links, true);  // asked once for each level the scene holds
  std::vector<LinkLeg> legs;
  const auto add = [&](Vec3 from, Vec3 to) {
    Vec3 along = to - from;
    along.y = 0;
    along = along.SqrMagnitude() > 1e-6f ? along.Normalized() : Vec3::Zero();
    if (std::abs(from.y) < kFloorTolerance) legs.push_back({from - along * kLinkLegMargin, to + along * kLinkLegMargin});
  };
  for (const engine::OffMeshLink* link : links) {
    add(link->StartPosition(), link->EndPosition());
    if (link->bidirectional) add(link->EndPosition(), link->StartPosition());
  }
  return legs;
}

float Flat(Vec3 a, Vec3 b) {
  a.y = 0;
  b.y = 0;
  return Vec3::Distance(a, b);
}

void Block(Scene& scene, Node& parent, std::string name, const PlannedObstacle& o) {
  Node* n = scene.CreateNode(std::move(name), &parent);
  n->transform.SetLocalPosition(o.foot + Vec3(0, o.size.y / 2, 0));
  n->AddComponent<engine::BoxCollider>()->SetSize(o.size);
  if (o.metal) n->tag = "Metal";
}

}  // namespace

int BuildPlannedLevel(Scene& scene, Level& level, int levelNumber) {
  const CampaignLevelPlan plan = PlanCampaignLevel(levelNumber);
  const Node* spawn = level.playerSpwanPoint.Get();
  // Spawn points stand up to 2 m above the floor so the player drops in; the walk's points, the covers
  // and the enemies stand on the floor (height 0 in every environment), or the walker, which measures
  // the 3D distance to a point, never comes within reach of one.
  Vec3 origin = spawn ? spawn->transform.position() : Vec3::Zero();
  origin.y = 0;
  const Frame f{origin, spawn ? spawn->transform.rotation() : Quat::Identity()};
  const Quat towardPlayer = f.facing * Quat::Euler(0, 180, 0);

  const std::vector<LinkLeg> legs = LinkLegs(scene);
  ZRWave* previous = nullptr;
  Vec3 from;  // where the walk to this wave's cover starts, in the level's frame
  for (size_t w = 0; w < plan.waves.size(); ++w) {
    const PlannedWave& planned = plan.waves[w];
    Node* waveNode = scene.CreateNode("Wave_" + std::to_string(w + 1), &level.node());
    auto* wave = waveNode->AddComponent<ZRWave>();
    wave->isStartWave = w == 0;
    wave->isFinalWave = w + 1 == plan.waves.size();
    // A shallow look down on the way into cover: the enemies, at chest height 12 m and more away, stay
    // well inside the zoomed view instead of at its top edge.
    wave->CamPicth = kCoverCameraPitch;
    Vec3 middle = planned.cover + Vec3(0, 0, 10);
    if (!planned.enemies.empty()) {
      middle = Vec3::Zero();
      for (const PlannedEnemy& e : planned.enemies) middle += planned.cover + e.offset;
      middle = middle / static_cast<float>(planned.enemies.size());
    }
    wave->zrCover = Cover(*waveNode, f, planned.cover, middle, w % 2 == 0);
    // The walk bends through a point half-way and off to the side, never straight through the cover.
    const Vec3 halfWay = from + (planned.cover - from) * 0.5f + Vec3(planned.cover.x > 0 ? -1.5f : 1.5f, 0, 0);
    wave->waypointsContainer = Points(scene, *waveNode, "WayPoints", {f(halfWay)}, f.facing);
    // The plane dives onto the middle of the wave's enemies.
    wave->airStrikePoint = Point(*waveNode, "AirStrikePoint", f(middle + kAirStrikeFromTarget), f.facing);
    if (planned.patrols) {
      // The wave is found on its beats and opens fire at the player's first shot, or a while after he
      // has taken cover.
      wave->isAlertOnWaveStart = false;
      wave->isAttackByWait = true;
      wave->attackWaitTime = kPatrolAlertSeconds;
    }
    // In a patrolling wave, the enemy nearest one of the ground's links walks over it on his beat.
    int overLink = -1;
    LinkLeg leg{};
    if (planned.patrols && !legs.empty()) {
      float best = std::numeric_limits<float>::infinity();
      for (size_t j = 0; j < planned.enemies.size(); ++j) {
        const PlannedEnemy& e = planned.enemies[j];
        if (e.boss || e.reserve || e.beat.empty()) continue;
        for (const LinkLeg& l : legs) {
          const float d = Flat(f(planned.cover + e.offset), l.before);
          if (d < best) {
            best = d;
            overLink = static_cast<int>(j);
            leg = l;
          }
        }
      }
    }
    for (size_t j = 0; j < planned.enemies.size(); ++j) {
      const PlannedEnemy& e = planned.enemies[j];
      const Vec3 at = planned.cover + e.offset;
      const std::string n = std::to_string(j);
      std::string name = "Spawn_" + std::string(EnemyKindName(e.kind)) + "_" + n;
      if (e.reserve) name += "_Reserve";
      auto* point = Point(*waveNode, std::move(name), f(at), towardPlayer)->AddComponent<CreateEnemy>();
      // The point loads the planned kind's template; a boss and a held-back enemy say so to the wave.
      point->enemyToCreate = e.kind;
      point->enemyType = e.boss ? EnemyType::Boss : EnemyType::Normal;
      point->currentweaponType = EnemyWeaponOf(e.kind);
      point->isReserveEnemy = e.reserve;
      std::vector<Vec3> cover, beat;
      for (Vec3 c : e.cover) cover.push_back(f(at + c));
      for (Vec3 b : e.beat) beat.push_back(f(at + b));
      // Over the link and back round: from its spot straight over the link, then back to before it.
      if (static_cast<int>(j) == overLink) beat = {leg.before, leg.beyond};
      if (!cover.empty()) point->coverWayPoints = Points(scene, *waveNode, ("Cover_" + n).c_str(), cover, towardPlayer);
      if (!beat.empty()) point->patrolWayPoints = Points(scene, *waveNode, ("Patrol_" + n).c_str(), beat, towardPlayer);
      if (e.boss) {
        // The boss falls back between two crates behind it and, hurt, runs further off.
        wave->bossCoverPoints = Points(scene, *waveNode, "BossCover", {f(at + Vec3(-3, 0, 2)), f(at + Vec3(3, 0, 2))}, towardPlayer);
        wave->bossWayPoints = Points(scene, *waveNode, "BossEscape", {f(at + Vec3(0, 0, 8)), f(at + Vec3(6, 0, 12))}, towardPlayer);
      }
    }
    BuildWaveProps(scene, *waveNode, *wave, planned, f.origin, f.facing);  // hurdles, barrels, vehicles
    if (previous) previous->nextWave = waveNode;
    previous = wave;
    from = planned.cover;
  }
  return static_cast<int>(plan.waves.size());
}

void BuildPlannedGround(Scene& scene, LEVEL_ENV env) {
  const EnvironmentPlan plan = PlanEnvironment(static_cast<int>(env));
  if (plan.obstacles.empty()) return;
  Node* root = scene.CreateNode("Navigation");
  root->AddComponent<engine::NavStatic>();  // every collider below is walkable geometry
  PlannedObstacle floor{Vec3(0, -1, 0), Vec3(plan.floorSize, 1, plan.floorSize), false};
  Block(scene, *root, "Floor", floor);
  root->child(0)->tag = "Ground";
  for (size_t i = 0; i < plan.obstacles.size(); ++i) Block(scene, *root, "Obstacle_" + std::to_string(i), plan.obstacles[i]);
  Node* links = scene.CreateNode("OffMeshLinks", root);
  for (size_t i = 0; i < plan.links.size(); ++i) {
    const PlannedLink& l = plan.links[i];
    Node* n = scene.CreateNode("Link_" + std::to_string(i), links);
    auto* link = n->AddComponent<engine::OffMeshLink>();
    link->localStart = l.start;
    link->localEnd = l.end;
    link->bidirectional = l.bidirectional;
    auto* marker = n->AddComponent<CustomOffMeshLink>();
    marker->linkType = l.move;
    marker->jumpHeight = l.jumpHeight;
  }
}

void BuildCampaignLevels(Scene& scene, LEVEL_ENV env) {
  BuildPlannedGround(scene, env);
  AssignHurdleTemplates(scene);
  std::vector<LevelsManager*> managers;
  scene.FindAll(managers, true);
  for (LevelsManager* manager : managers) {
    for (size_t i = 0; i < manager->Levels.size(); ++i) {
      if (Level* level = manager->Levels[i].Get()) BuildPlannedLevel(scene, *level, static_cast<int>(i) + 1);
    }
  }
}

}  // namespace content
