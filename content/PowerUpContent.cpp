// The strike power-ups of the wave levels (see PowerUpContent.h).
#include "content/PowerUpContent.h"
#include "content/SceneParts.h"

#include <vector>

#include "content/Content.h"
#include "core/ObjectPool.h"
#include "core/SelfDeactivator.h"
#include "enemies/ZRAirStrikeController.h"
#include "enemies/ZRBullet.h"
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/kits/TrackCart.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/TrailRenderer.h"
#include "levels/ZrPlayerUIController.h"
#include "player/StoryCamObstructionHandler.h"
#include "player/ZRArrow.h"
#include "player/ZRCameraFollow.h"
#include "player/ZRDropArrow.h"

namespace content {
namespace {

using engine::LayerMask;
using engine::Node;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

// The arrow: a thick shaft, so that an arrow coming down at the enemy's feet meets his legs first.
constexpr float kArrowRadius = 0.2f;
constexpr float kArrowLength = 0.9f;
constexpr float kArrowMass = 0.1f;

// The plane dives along the line from the rig onto the wave's middle, firing down it; it pulls up
// three quarters of the way there.
constexpr float kDiveShare = 0.75f;
constexpr float kPlaneSpeed = 15;      // metres per second along the dive
constexpr float kMissileSpeed = 60;    // metres per second
constexpr float kRocketSpeed = 40;     // metres per second: the launcher's 100 m reach inside its lifetime
// The strike camera watches the wave from low behind it.
const Vec3 kStrikeCameraFromTarget{0, 10, -25};

constexpr float kProjectileRadius = 0.3f;  // metres
constexpr float kTrailSeconds = 0.5f;
constexpr float kExplosionSeconds = 2.0f;  // the blast plays this long, then goes back to the pool

/// The pooled copies a campaign scene makes of each: the plane's missiles, the rocket and their blasts.
struct Pooled {
  const char* key;
  int buffered;
};
constexpr Pooled kPooled[] = {{kAirStrikeMissileTemplate, 5}, {kRocketTemplate, 2}, {kExplosionTemplate, 6}};

// What blocks the strike cameras' view: the props and the buildings.
const uint32_t kObstructionLayers = LayerMask::Bit(0);

void BuildArrow(Node& root) {
  auto* body = root.AddComponent<engine::RigidBody>();
  body->SetMass(kArrowMass);
  body->SetKinematic(true);  // the throw lets it fly
  auto* shaft = root.AddComponent<engine::CapsuleCollider>();
  shaft->SetDirection(2);
  shaft->SetRadius(kArrowRadius);
  shaft->SetHeight(kArrowLength);
  root.AddComponent<engine::MeshRenderer>()->mesh = "Arrow";
  root.AddComponent<ZRArrow>()->hitSoundEffect = engine::AudioClip::Make("ArrowImpact", 0.4f);
}

void BuildExplosion(Node& root) {
  root.AddComponent<engine::ParticleSystem>()->loop = false;
  auto* back = root.AddComponent<SelfDeactivator>();
  back->timeToDecative = kExplosionSeconds;
  back->isPoolObject = true;
}

void BuildMissile(Node& root) { BuildExplosiveProjectile(root, kMissileSpeed); }
void BuildRocket(Node& root) { BuildExplosiveProjectile(root, kRocketSpeed); }

const TemplateBuilder arrow{kArrowTemplate, &BuildArrow};
const TemplateBuilder missile{kAirStrikeMissileTemplate, &BuildMissile};
const TemplateBuilder rocket{kRocketTemplate, &BuildRocket};
const TemplateBuilder explosion{kExplosionTemplate, &BuildExplosion};

engine::Camera* CutAwayCamera(Node& node) {
  node.tag = "MainCamera";  // the main camera while the strike shows
  auto* camera = node.AddComponent<engine::Camera>();
  camera->fieldOfView = 60;
  return camera;
}

void BuildArrowStrike(Scene& scene, ZrPlayerUIController& side) {
  Node* root = scene.CreateNode("ArrowStrike");
  root->SetActive(false);
  auto* strike = root->AddComponent<ZRDropArrow>();
  strike->arrowTemplate = engine::Assets::Template(kArrowTemplate);
  auto* source = root->AddComponent<engine::AudioSource>();
  source->playOnEnable = false;
  strike->AudioSource = source;
  strike->flyEffect = engine::AudioClip::Make("ArrowVolley", 1.5f);
  strike->hitSoundEffect = engine::AudioClip::Make("ArrowHit", 0.8f);

  Node* cameraNode = Child(*root, "ArrowCamera");
  CutAwayCamera(*cameraNode);
  auto* follow = cameraNode->AddComponent<ZRCameraFollow>();
  follow->dropArrow = strike;
  follow->obstructionLayers = kObstructionLayers;
  follow->semiMaterial = engine::Material::Make("SeeThrough");
  strike->CameraFollow = follow;
  side.arrowAttackManager = strike;
}

void BuildAirStrikeRig(Scene& scene, ZrPlayerUIController& side) {
  // Laid out in the rig's frame: the player side puts the rig at the wave's strike point.
  Node* rig = scene.CreateNode("AirStrikeRig");
  rig->SetActive(false);
  const Vec3 target = -kAirStrikeFromTarget;

  Node* plane = Child(*rig, "Plane");
  plane->AddComponent<engine::MeshRenderer>()->mesh = "StrikePlane";
  LoopingSound(*plane, "PlaneEngine", 4.0f)->playOnEnable = true;
  auto* cart = plane->AddComponent<engine::TrackCart>();
  cart->track.points = {Vec3::Zero(), target * kDiveShare};
  cart->track.type = engine::PathType::Linear;
  cart->speed = kPlaneSpeed;
  cart->trackSpace = rig;
  auto* strike = plane->AddComponent<ZRAirStrikeController>();
  strike->dollyCart = cart;
  strike->projectileTemplate = engine::Assets::Template(kAirStrikeMissileTemplate);
  strike->firingPoint = Child(*plane, "FiringPoint", Vec3(0, 0, 3));  // on the dive line, ahead of the nose

  Node* aim = Child(*rig, "StrikeTarget", target);
  const Vec3 cameraAt = target + kStrikeCameraFromTarget;
  Node* cameraNode = Child(*rig, "StrikeCamera", cameraAt);
  cameraNode->transform.SetLocalRotation(Quat::LookRotation(target - cameraAt));
  auto* watch = cameraNode->AddComponent<StoryCamObstructionHandler>();
  watch->storyCamera = CutAwayCamera(*cameraNode);
  watch->targetTransform = aim;
  watch->obstructionLayers = kObstructionLayers;
  watch->semiMaterial = engine::Material::Make("SeeThrough");
  side.airStrike = rig;
}

void PoolProjectiles(const Scene& scene) {
  std::vector<ObjectPool*> pools;
  scene.FindAll(pools, true);
  for (ObjectPool* pool : pools) {
    for (const Pooled& p : kPooled) {
      pool->objectTemplates.emplace_back(engine::Assets::Template(p.key));
      pool->amountToBuffer.resize(pool->objectTemplates.size() - 1, pool->defaultBufferAmount);
      pool->amountToBuffer.push_back(p.buffered);
    }
  }
}

}  // namespace

void BuildExplosiveProjectile(Node& root, float speed) {
  auto* bullet = root.AddComponent<ZRBullet>();
  bullet->speed = speed;
  bullet->isShouldDamage = true;
  bullet->explosionObject = engine::Assets::Template(kExplosionTemplate);
  // It moves itself; the body only lets it meet the ground and the enemies' zones as it flies.
  auto* body = root.AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  auto* sphere = root.AddComponent<engine::SphereCollider>();
  sphere->SetRadius(kProjectileRadius);
  sphere->SetTrigger(true);
  auto* trail = root.AddComponent<engine::TrailRenderer>();
  trail->time = kTrailSeconds;
  bullet->trailRenderer = trail;
}

void BuildStrikes(Scene& scene, ZrPlayerUIController& side) {
  BuildArrowStrike(scene, side);
  BuildAirStrikeRig(scene, side);
  PoolProjectiles(scene);
}

}  // namespace content
