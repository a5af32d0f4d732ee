#include "content/VehicleContent.h"

#include <string>
#include <vector>

#include "content/CampaignPlan.h"
#include "content/EnemySpawning.h"
#include "content/PropTemplates.h"
#include "content/SceneParts.h"
#include "enemies/CreateEnemy.h"
#include "enemies/JeepCTRL.h"
#include "enemies/JeepRiderSeat.h"
#include "enemies/ZRAIWeapon.h"
#include "enemies/ZRJeepController.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/kits/MinimapItem.h"
#include "engine/kits/SplineFollower.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenPath.h"
#include "levels/HurdleCreator.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"

namespace content {
namespace {

using engine::Node;
using engine::Quat;
using engine::Vec3;

// Where the props come in.
constexpr int kHurdlesFromLevel = 2;    // one hurdle by each wave's cover from here
constexpr int kSecondHurdleFromChapter = 3;
constexpr int kBarrelsFromLevel = 3;    // a chain of barrels by the last wave of every odd level from here
constexpr int kThirdBarrelFromChapter = 4;
constexpr int kGunnersFromChapter = 2;  // a jeep gunner behind the last wave of levels 5 and 9 of a chapter
constexpr int kJeepsFromChapter = 3;    // a jeep with riders at the second wave of levels 4 and 7
constexpr int kTanksFromChapter = 5;    // ... a tank instead
// Hurdles stand beside the cover, clear of the player's walks (which keep within 2 m of the lane's
// middle) and low enough to shoot over.
constexpr float kHurdleOut = 3.5f, kHurdleAhead = 3.0f;
constexpr float kSecondHurdleOut = 6.0f, kSecondHurdleAhead = 5.0f;
// Barrels stand 2.2 m outside the wave's outermost enemy, 3.5 m apart along the lane (inside each
// other's blast, and the first inside the blast reach of the outer enemies).
constexpr float kBarrelOut = 2.2f, kBarrelNear = 12.0f, kBarrelStep = 3.5f;
constexpr float kEnemySpread = 2.5f;  // metres between a wave's enemies across the lane (as planned)

// A jeep's drive, in the level's frame from the cover's depth, on the cover's side of the lane: from
// well beyond the enemies, at the edge of their width, to a few metres ahead of the cover, where it
// comes within reach of the player and stops with its riders' side toward the middle of the lane, in
// the player's view.
constexpr Vec3 kJeepStart{6.0f, 0, 24.0f}, kJeepVia{5.0f, 0, 14.0f}, kJeepEnd{4.0f, 0, 6.5f};
constexpr float kJeepSpeed = 6.0f, kTankSpeed = 3.5f;  // metres per second
// A gunner's drive behind the wave, from its far side across to a stop point short of the lane's middle.
constexpr float kGunnerDepth = 19.0f, kGunnerReach = 14.0f, kGunnerStopAt = 5.0f;
constexpr float kGunnerSpeed = 4.0f;
constexpr float kGunnerFireRate = 0.5f;    // shots per second
constexpr float kGunnerDamage = 1.0f;      // to the player, per shot that reaches him
constexpr float kGunnerInaccuracy = 3.0f;  // degrees
constexpr int kGunnerLayer = 13;           // other enemies
constexpr uint32_t kGunnerShotMask = engine::LayerMask::Of({0, kPropLayer, 11});

float Side(const PlannedWave& wave) { return wave.cover.x > 0 ? 1.0f : -1.0f; }

struct Frame {
  Vec3 origin;
  Quat facing;
  Vec3 operator()(Vec3 local) const { return origin + facing * local; }
};

engine::MeshRenderer* Mesh(Node& node, const char* mesh, const std::string& material) {
  auto* renderer = node.AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->SetSharedMaterials({engine::Material::Make(material)});
  return renderer;
}

// A jeep (or tank) of the wave: hull, four spinning wheels, two dummy riders, the minimap icon and a
// seat for each real rider, whose spawn point stands on the seat so its enemy is parented there.
void BuildJeep(Node& group, Node& waveNode, const Frame& f, const PlannedWave& planned) {
  const bool tank = planned.props.tank;
  const float side = Side(planned);
  const auto lane = [&](Vec3 p) { return f(Vec3(side * p.x, p.y, planned.cover.z + p.z)); };
  const Vec3 start = lane(kJeepStart), via = lane(kJeepVia), end = lane(kJeepEnd);
  Node* jeep = Point(group, tank ? "Tank" : "Jeep", start, Quat::LookRotation(via - start));
  jeep->layer = kPropLayer;
  jeep->tag = "Metal";
  auto* shape = jeep->AddComponent<engine::BoxCollider>();
  shape->SetSize(tank ? Vec3(2.6f, 1.8f, 5) : Vec3(2, 1.4f, 4));
  shape->SetCenter({0, shape->size().y / 2 + 0.05f, 0});
  jeep->AddComponent<engine::RigidBody>()->SetKinematic(true);

  auto* ctrl = jeep->AddComponent<JeepCTRL>();
  ctrl->IsTank = tank;
  ctrl->message = tank ? kTankMessage : kJeepMessage;
  Node* hull = Child(*jeep, "Hull", {0, shape->size().y / 2, 0});
  Mesh(*hull, tank ? "TankHull" : "JeepHull", tank ? "TankPaint" : "JeepPaint");
  ctrl->Body = hull;
  ctrl->DestroyableTextures = engine::Texture::Make(tank ? "TankWreck" : "JeepWreck", 256, 256);

  auto* path = jeep->AddComponent<engine::TweenPath>();
  path->wayPoints = {via, end};
  path->pathMode = engine::PathMode::TopDown2D;
  path->ease = engine::Ease::Linear;
  path->duration = (Vec3::Distance(start, via) + Vec3::Distance(via, end)) / (tank ? kTankSpeed : kJeepSpeed);
  ctrl->pathTween = path;

  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (shape->size().x / 2 - 0.1f);
    const float z = (i < 2 ? 1.0f : -1.0f) * (shape->size().z / 2 - 0.7f);
    Node* tire = Child(*jeep, "Tire_" + std::to_string(i), {x, 0.4f, z});
    Mesh(*tire, tank ? "TankTrackWheel" : "JeepTire", "Tire");
    auto* spin = tire->AddComponent<engine::TweenAnimation>();
    spin->kind = engine::TweenAnimation::Kind::LocalRotate;
    spin->endValue = {360, 0, 0};
    spin->rotateMode = engine::RotateMode::LocalAxisAdd;
    spin->duration = 0.5f;
    spin->loops = -1;
    spin->ease = engine::Ease::Linear;
    ctrl->Tires.emplace_back(spin);
  }
  auto* icon = Child(*jeep, "MinimapIcon")->AddComponent<engine::MinimapItem>();
  icon->icon = tank ? "TankIcon" : "JeepIcon";
  icon->rotateWithObject = true;

  for (int i = 0; i < 2; ++i) {
    Node* dummy = Child(*jeep, "Dummy_" + std::to_string(i), {i == 0 ? -0.5f : 0.5f, shape->size().y + 0.3f, -0.8f});
    dummy->layer = kPropLayer;
    dummy->AddComponent<engine::RigidBody>()->SetKinematic(true);
    auto* body = dummy->AddComponent<engine::CapsuleCollider>();
    body->SetRadius(0.25f);
    body->SetHeight(1.6f);
    ctrl->Enemies_Dummies.emplace_back(dummy);
  }

  // The hull's side that faces the middle of the lane: its right (+1) or its left (-1).
  const float inner = Vec3::Dot(jeep->transform.rotation() * Vec3::Right(), f.facing * Vec3::Right()) * side > 0 ? -1.0f : 1.0f;
  for (size_t i = 0; i < planned.props.riders.size(); ++i) {
    const ENEMY_AI kind = planned.props.riders[i];
    // Seats stand on the ground beside the hull on the side toward the middle of the lane, one behind
    // the other: the riders step off there, in the player's sight rather than behind the hull.
    const float along = (static_cast<float>(i) - static_cast<float>(planned.props.riders.size() - 1) / 2) * 1.6f;
    Node* seat = Child(*jeep, "Seat_" + std::to_string(i), {inner * (shape->size().x / 2 + 0.8f), 0, along});
    seat->AddComponent<JeepRiderSeat>();
    seat->SetActive(false);
    ctrl->Enemes_AI.emplace_back(seat);
    const std::string name = "Spawn_" + std::string(EnemyKindName(kind)) + "_Rider_" + std::to_string(i);
    auto* point = Point(waveNode, name, seat->transform.position(), seat->transform.rotation())->AddComponent<CreateEnemy>();
    point->enemyToCreate = kind;
    point->currentweaponType = EnemyWeaponOf(kind);
    // It rides its seat with its agent off, and fights from where it steps off.
    point->isStaticEnemy = true;
    point->enemyParentTransform = seat;
  }
}

// A jeep gunner behind the wave: the jeep follows a spline from the far side of the lane and halts in
// the stop trigger; the gunner on it turns his body and gun toward the player and fires.
void BuildGunner(Node& group, const Frame& f, const PlannedWave& planned) {
  const float side = Side(planned);
  const float depth = planned.cover.z + kGunnerDepth;
  Node* jeep = Point(group, "GunnerJeep", f(Vec3(-side * kGunnerReach, 0, depth)), f.facing);
  jeep->layer = kPropLayer;
  jeep->tag = "Metal";
  auto* shape = jeep->AddComponent<engine::BoxCollider>();
  shape->SetSize({2, 1.4f, 4});
  shape->SetCenter({0, 0.75f, 0});
  Mesh(*jeep, "JeepHull", "JeepPaint");
  auto* follower = jeep->AddComponent<engine::SplineFollower>();
  follower->spline.points = {f(Vec3(-side * kGunnerReach, 0, depth)), f(Vec3(0, 0, depth + 1)),
                             f(Vec3(side * kGunnerReach, 0, depth))};
  follower->speed = kGunnerSpeed;

  Node* gunner = Child(*jeep, "Gunner", {0, 1.4f, -0.8f});
  gunner->layer = kGunnerLayer;
  gunner->AddComponent<engine::RigidBody>()->SetKinematic(true);
  auto* torso = gunner->AddComponent<engine::CapsuleCollider>();
  torso->SetRadius(0.3f);
  torso->SetHeight(1.2f);
  torso->SetCenter({0, 0.6f, 0});
  Node* head = Child(*gunner, "Head", {0, 1.4f, 0});
  head->layer = kGunnerLayer;
  head->AddComponent<engine::RigidBody>()->SetKinematic(true);
  head->AddComponent<engine::SphereCollider>()->SetRadius(0.15f);

  auto* ctrl = gunner->AddComponent<ZRJeepController>();
  ctrl->splineController = follower;
  ctrl->randomFireRate = kGunnerFireRate;
  ctrl->enemyLayerMask = kGunnerShotMask;
  auto* source = gunner->AddComponent<engine::AudioSource>();
  source->playOnEnable = false;
  source->clip = engine::AudioClip::Make("JeepGunLoop", 0.3f);
  ctrl->audioSource = source;
  Node* body = Child(*gunner, "Body", {0, 0.9f, 0});
  ctrl->enemyTransform = body;
  Node* gunNode = Child(*body, "Gun", {0.2f, 0.2f, 0.3f});
  auto* gun = gunNode->AddComponent<ZRAIWeapon>();
  Node* muzzle = Child(*gunNode, "Muzzle", {0, 0, 0.8f});
  gun->firePoint = muzzle;
  gun->bulletParticle = Child(*muzzle, "Tracer")->AddComponent<engine::ParticleSystem>();
  gun->muzzleParticle = Child(*muzzle, "Flash")->AddComponent<engine::ParticleSystem>();
  gun->InAccuracy = kGunnerInaccuracy;
  gun->DamageToPlayer = kGunnerDamage;
  gun->fireAudio = engine::AudioClip::Make("JeepGunShot", 0.4f);
  ctrl->currentAIWeapon = gun;

  Node* stop = Point(group, "StopPoint", f(Vec3(-side * kGunnerStopAt, 1, depth)), f.facing);
  stop->tag = "Stop";
  auto* trigger = stop->AddComponent<engine::BoxCollider>();
  trigger->SetTrigger(true);
  trigger->SetSize({1, 2, 3});
}

}  // namespace

void PlanWaveProps(CampaignLevelPlan& plan) {
  const int inChapter = (plan.level - 1) % kLevelsPerChapter + 1;
  for (size_t w = 0; w < plan.waves.size(); ++w) {
    PlannedWave& wave = plan.waves[w];
    PlannedProps& props = wave.props;
    const float side = Side(wave);
    const bool last = w + 1 == plan.waves.size();
    if (plan.level >= kHurdlesFromLevel) props.hurdles.push_back(Vec3(side * kHurdleOut, 0, kHurdleAhead));
    if (plan.chapter >= kSecondHurdleFromChapter) {
      props.hurdles.push_back(Vec3(-side * kSecondHurdleOut, 0, kSecondHurdleAhead));
    }
    if (last && plan.level >= kBarrelsFromLevel && plan.level % 2 == 1 && !wave.enemies.empty()) {
      // Outside the wave's enemies on the side away from the cover.
      const float outer = static_cast<float>(wave.enemies.size() - 1) / 2 * kEnemySpread + kBarrelOut;
      const int count = plan.chapter >= kThirdBarrelFromChapter ? 3 : 2;
      for (int b = 0; b < count; ++b) {
        props.barrels.push_back(Vec3(-side * outer - wave.cover.x, 0, kBarrelNear + kBarrelStep * static_cast<float>(b)));
      }
    }
    if (last && plan.chapter >= kGunnersFromChapter && (inChapter == 5 || inChapter == 9)) props.gunner = true;
    if (w == 1 && plan.chapter >= kJeepsFromChapter && (inChapter == 4 || inChapter == 7) && !wave.enemies.empty()) {
      props.riders = {wave.enemies.front().kind, wave.enemies.back().kind};
      props.tank = plan.chapter >= kTanksFromChapter;
    }
  }
}

void BuildWaveProps(engine::Scene&, Node& waveNode, ZRWave& wave, const PlannedWave& planned, Vec3 origin,
                    Quat facing) {
  const Frame f{origin, facing};
  const PlannedProps& props = planned.props;
  for (size_t i = 0; i < props.hurdles.size(); ++i) {
    Node* marker = Point(waveNode, "HurdleMarker_" + std::to_string(i), f(planned.cover + props.hurdles[i]), facing);
    marker->AddComponent<HurdleCreator>();
  }
  if (const Node* barrel = engine::Assets::Template(kBarrelTemplate)) {
    for (size_t i = 0; i < props.barrels.size(); ++i) {
      Node* copy = engine::Instantiate(*barrel, f(planned.cover + props.barrels[i]), facing, &waveNode);
      copy->name = "Barrel_" + std::to_string(i);
    }
  }
  if (props.riders.empty() && !props.gunner) return;
  // The vehicles come once the player has taken the wave's cover.
  Node* group = Panel(waveNode, "Vehicles");
  wave.ObjectToActive = true;
  wave.SceneObjectToActive = group;
  if (!props.riders.empty()) BuildJeep(*group, waveNode, f, planned);
  if (props.gunner) BuildGunner(*group, f, planned);
}

void AssignHurdleTemplates(engine::Scene& scene) {
  std::vector<LevelsManager*> managers;
  scene.FindAll(managers, true);
  for (LevelsManager* manager : managers) {
    manager->Hurdles.clear();
    for (const char* key : kHurdleTemplates) {
      if (Node* hurdle = engine::Assets::Template(key)) manager->Hurdles.emplace_back(hurdle);
    }
  }
}

}  // namespace content
