// The wave enemies' templates, one per enemy kind under "Enemy_" + the kind's name: an AI shooter on
// layer 15 with a navigation agent, an animator whose shooting clips fire the shots, a kinematic
// ragdoll whose bodies carry the hit zones (head, heart and lung on the chest, body elsewhere), a
// helmet thrown off by a head-shot kill, three weapon children (rifle, shotgun, pistol) with muzzle,
// tracers and a body that drops at death, a world-space health bar and an on-screen marker.
//
// Kinds differ by role: riflemen, shotgunners, a pistol gangster and the bosses (rifle, boss type,
// more health). A spawn point still hands a normal enemy its own weapon choice.
#include <memory>
#include "content/SceneParts.h"
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/CampaignPlan.h"
#include "content/EnemySpawning.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "enemies/ZRAIWeapon.h"
#include "enemies/ZRDamage.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/kits/TargetMarker.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/ParticleSystem.h"
#include "player/AnimationIK.h"

namespace content {
namespace {

using engine::AnimatorController;
using engine::AnimatorControllerRef;
using engine::AudioClip;
using engine::Node;
using engine::Vec3;
using BodyParts = ZRDamage::BodyParts;

/// Layer of the wave enemies' hit zones (the player's shots look for it).
constexpr int kEnemyLayer = 15;
/// What the AI's pellets can meet: the ground and walls, the hurdles, the player's body.
constexpr uint32_t kShotMask = engine::LayerMask::Of({0, 9, 11});

enum class Role { Rifleman, Shotgunner, Pistol, Boss };

Role RoleOf(ENEMY_AI kind) {
  switch (kind) {
    case ENEMY_AI::GANSTER2:
    case ENEMY_AI::GANSTER4:
    case ENEMY_AI::GANSTER8: return Role::Shotgunner;
    case ENEMY_AI::GANSTER6: return Role::Pistol;
    case ENEMY_AI::BOSS_GANGSTER1:
    case ENEMY_AI::BOSS_GANGSTER2:
    case ENEMY_AI::BOSS_GANGSTER3:
    case ENEMY_AI::BOSS_GANGSTER4:
    case ENEMY_AI::BOSS_GANGSTER5:
    case ENEMY_AI::BOSS_GANGSTER6: return Role::Boss;
    default: return Role::Rifleman;
  }
}

// The AI's states. Locomotion follows the flag bools (each state leaves for the one whose bool is set);
// the triggered moves play once and return to Idle, from where the bools take over again. The shooting
// clip's events are the shots: they set the rate of fire.
AnimatorControllerRef MakeController(const char* name, float shootLength, std::vector<float> shots) {
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  const char* flags[] = {"isIdle", "isPatrolling", "isShooting", "isInCover", "isCrouching", "isRunning"};
  const char* looped[] = {"Idle", "Patrol", "Shoot", "Cover", "Crouch", "Run"};
  for (const char* b : flags) c->Bool(b);
  c->Int("IdleID");
  const char* triggers[] = {"Reload", "Taunt", "Hit", "Die", "Jump", "Climb", "Vault", "Swing", "Teleport"};
  for (const char* t : triggers) c->Trigger(t);

  engine::AnimatorLayer& base = c->AddLayer("Base");
  base.defaultState = "Idle";
  base.AddState("Idle", 2.0f);
  base.AddState("Patrol", 1.0f);
  engine::AnimatorState& shoot = base.AddState("Shoot", shootLength);
  for (float at : shots) shoot.Event(at, "FireOneShot");
  base.AddState("Cover", 2.0f);
  base.AddState("Crouch", 2.0f);
  base.AddState("Run", 0.7f);
  for (int from = 0; from < 6; ++from) {
    for (int to = 0; to < 6; ++to) {
      if (from != to) base.AddTransition(looped[from], looped[to]).If(flags[to]).Duration(0.15f);
    }
  }
  const float onceLengths[] = {2.0f, 1.8f, 0.5f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f, 0.3f};
  for (size_t i = 0; i < std::size(triggers); ++i) {
    base.AddState(triggers[i], onceLengths[i], false);
    base.AddAnyStateTransition(triggers[i]).If(triggers[i]).Duration(0.1f);
    if (std::string(triggers[i]) != "Die") base.AddTransition(triggers[i], "Idle").ExitTime(1);
  }
  return c;
}

const std::vector<AnimatorControllerRef>& Controllers() {
  static const std::vector<AnimatorControllerRef> controllers = {
      MakeController("AIRifle", 1.0f, {0.15f, 0.5f, 0.85f}),  // three shots a second
      MakeController("AIShotgun", 1.2f, {0.4f}),              // one blast each 1.2 s
      MakeController("AIPistol", 1.0f, {0.2f, 0.7f}),         // two shots a second
  };
  return controllers;
}

// A ragdoll part: a kinematic body with a hit zone.
engine::RigidBody* Part(Node& parent, const char* name, Vec3 local, Vec3 size, BodyParts zone, float mass) {
  Node* n = Child(parent, name, local);
  n->layer = kEnemyLayer;
  auto* body = n->AddComponent<engine::RigidBody>();
  body->SetMass(mass);
  body->SetKinematic(true);
  n->AddComponent<engine::BoxCollider>()->SetSize(size);
  n->AddComponent<ZRDamage>()->bodyPart = zone;
  return body;
}

// An extra zone on a part (it moves with that part's body).
Node* Zone(Node& part, const char* name, Vec3 local, Vec3 size, BodyParts zone) {
  Node* n = Child(part, name, local);
  n->layer = kEnemyLayer;
  n->AddComponent<engine::BoxCollider>()->SetSize(size);
  n->AddComponent<ZRDamage>()->bodyPart = zone;
  return n;
}

// A one-cycle burst of `count` particles that lives `seconds`, played by the AI per shot.
engine::ParticleSystem* Burst(Node& parent, const char* name, float seconds, int count, float speed) {
  auto* p = Child(parent, name)->AddComponent<engine::ParticleSystem>();
  p->playOnAwake = false;
  p->loop = false;
  p->duration = seconds;
  p->startLifetime = seconds;
  p->startSpeed = speed;
  p->rateOverTime = 0;
  p->bursts = {{0, count}};
  return p;
}

struct GunSpec {
  const char* name;
  int pellets;
  float inaccuracy;
  float damage;
  int magazine;
  float reload;
};

ZRAIWeapon* Gun(Node& hand, const GunSpec& spec) {
  Node* w = Child(hand, spec.name, {0, 0, 0.1f});
  auto* weapon = w->AddComponent<ZRAIWeapon>();
  weapon->pelletsPerShot = spec.pellets;
  weapon->InAccuracy = spec.inaccuracy;
  weapon->DamageToPlayer = spec.damage;
  weapon->magazineSize = spec.magazine;
  weapon->reloadTime = spec.reload;
  weapon->fireAudio = AudioClip::Make(std::string("AI_Fire_") + spec.name, 0.3f);
  weapon->reloadAudio = AudioClip::Make(std::string("AI_Reload_") + spec.name, spec.reload);

  Node* muzzle = Child(*w, "FirePoint", {0, 0.05f, 0.6f});
  weapon->firePoint = muzzle;
  weapon->bulletParticle = Burst(*muzzle, "BulletParticle", 0.1f, 1, 200);
  weapon->muzzleParticle = Burst(*muzzle, "MuzzleFlash", 0.05f, 3, 5);

  // The model beside the hand: it is what drops when its owner dies.
  Node* model = Child(*w, "Model", {0, 0, 0.3f});
  auto* body = model->AddComponent<engine::RigidBody>();
  body->SetKinematic(true);
  auto* box = model->AddComponent<engine::BoxCollider>();
  box->SetSize({0.06f, 0.15f, 0.7f});
  box->SetEnabled(false);
  weapon->weaponRB = body;
  weapon->weaponCollider = box;
  return weapon;
}

void BuildEnemy(Node& root, ENEMY_AI kind) {
  const Role role = RoleOf(kind);
  const bool boss = role == Role::Boss;
  root.layer = kEnemyLayer;

  auto* agent = root.AddComponent<engine::NavAgent>();
  agent->speed = 3;
  agent->angularSpeed = 360;
  agent->acceleration = 12;
  auto* animator = root.AddComponent<engine::Animator>();
  auto* audio = root.AddComponent<engine::AudioSource>();
  audio->playOnEnable = false;
  audio->spatialBlend = 1;
  auto* ai = root.AddComponent<EnhancedAIShooterWithHealth>();
  auto* ik = root.AddComponent<AnimationIK>();

  ai->animalId = kind;
  ai->enemyType = boss ? EnemyType::Boss : EnemyType::Normal;
  ai->maxHealth = boss ? 400.0f : 100.0f;
  ai->audioSource = audio;
  ai->enemyLayerMask = kShotMask;
  ai->animatorControllers = Controllers();
  ai->currentweaponType = EnemyWeaponOf(kind);
  ai->deathAudio = AudioClip::Make("AI_Death", 1.2f);
  ai->hitReactionAudio = AudioClip::Make("AI_Hit", 0.4f);
  ai->tauntSounds = {AudioClip::Make("AI_Taunt_1", 1.5f), AudioClip::Make("AI_Taunt_2", 1.7f)};
  if (boss) {
    ai->runSpeed = 6;
    ai->minShootingDuration = 3;
    ai->maxShootingDuration = 6;
  }
  animator->runtimeAnimatorController = ai->animatorControllers[static_cast<size_t>(ai->currentweaponType)];

  // The ragdoll: three bodies (hips, chest, head); the legs hang on the hips' body and the arms on the
  // chest's as further zones, which keeps a crowd of shooters cheap for the physics world.
  engine::RigidBody* hips = Part(root, "Hips", {0, 1.0f, 0}, {0.36f, 0.25f, 0.22f}, BodyParts::Body, 20);
  engine::RigidBody* chest = Part(hips->node(), "Chest", {0, 0.38f, 0}, {0.40f, 0.40f, 0.24f}, BodyParts::Body, 20);
  Zone(chest->node(), "Heart", {-0.08f, 0.05f, 0.08f}, {0.14f, 0.14f, 0.10f}, BodyParts::Heart);
  Zone(chest->node(), "Lung", {0.10f, 0.05f, 0.08f}, {0.14f, 0.18f, 0.10f}, BodyParts::Lung);
  engine::RigidBody* head = Part(chest->node(), "Head", {0, 0.36f, 0}, {0.22f, 0.24f, 0.24f}, BodyParts::Head, 5);
  Zone(hips->node(), "LeftUpperLeg", {-0.12f, -0.45f, 0}, {0.14f, 0.6f, 0.14f}, BodyParts::Body);
  Zone(hips->node(), "RightUpperLeg", {0.12f, -0.45f, 0}, {0.14f, 0.6f, 0.14f}, BodyParts::Body);
  // The shins reach down to the feet: what comes down at an enemy's feet (an arrow) meets them.
  Zone(hips->node(), "LeftLowerLeg", {-0.12f, -0.78f, 0}, {0.12f, 0.34f, 0.12f}, BodyParts::Body);
  Zone(hips->node(), "RightLowerLeg", {0.12f, -0.78f, 0}, {0.12f, 0.34f, 0.12f}, BodyParts::Body);
  Node& leftArm = *Zone(chest->node(), "LeftArm", {-0.30f, 0, 0}, {0.12f, 0.5f, 0.12f}, BodyParts::Body);
  Node& rightArm = *Zone(chest->node(), "RightArm", {0.30f, 0, 0}, {0.12f, 0.5f, 0.12f}, BodyParts::Body);
  animator->SetBone(engine::HumanBone::Hips, &hips->node());
  animator->SetBone(engine::HumanBone::Chest, &chest->node());
  animator->SetBone(engine::HumanBone::Head, &head->node());
  animator->SetBone(engine::HumanBone::LeftUpperArm, &leftArm);
  animator->SetBone(engine::HumanBone::RightUpperArm, &rightArm);
  Node* hand = Child(rightArm, "RightHand", {0, -0.25f, 0.1f});
  animator->SetBone(engine::HumanBone::RightHand, hand);

  // Headgear: thrown off by a head-shot kill.
  Node* helmet = Child(head->node(), "Helmet", {0, 0.2f, 0});
  auto* helmetBody = helmet->AddComponent<engine::RigidBody>();
  helmetBody->SetMass(1);
  helmetBody->SetKinematic(true);
  auto* helmetBox = helmet->AddComponent<engine::BoxCollider>();
  helmetBox->SetSize({0.26f, 0.1f, 0.28f});
  helmetBox->SetEnabled(false);
  ai->extraObjects = {helmetBody};

  // The gangsters of the early chapters spray wide and the later ones shoot straighter, so the
  // campaign grows harder as new kinds come in; bosses aim like the best of them and hit harder.
  const float riflemanSpread = boss ? 2.0f : 4.0f - 0.25f * static_cast<float>(CampaignRank(kind));
  const GunSpec guns[] = {
      {"Rifle", 1, riflemanSpread, boss ? 4.0f : 2.0f, 30, 2.0f},
      {"Shotgun", 6, 5.0f, 1.5f, 8, 2.5f},
      {"Pistol", 1, 3.0f, 2.0f, 12, 1.5f},
  };
  for (const GunSpec& spec : guns) ai->WeaponsList.emplace_back(Gun(*hand, spec));
  ik->IKPoints.rightHand = hand;

  const HealthBarParts bar = WorldHealthBar(root, 2.25f);
  ai->healthBarBg = bar.frame;
  ai->healthBarImage = bar.fill;
  Node* marker = Child(root, "TargetMarker");
  auto* mark = marker->AddComponent<engine::TargetMarker>();
  mark->target = &chest->node();
  mark->offset = {0, 0.9f, 0};
  mark->icon = boss ? "BossMarker" : "EnemyMarker";
  ai->hudElement = marker;
}

// One registrar per kind, so every key the level managers list has a template.
struct EnemyTemplateRegistrars {
  std::vector<std::unique_ptr<TemplateBuilder>> builders;
  EnemyTemplateRegistrars() {
    for (int i = 0; i < kEnemyKindCount; ++i) {
      const ENEMY_AI kind = static_cast<ENEMY_AI>(i);
      builders.push_back(std::make_unique<TemplateBuilder>(EnemyTemplateKey(kind).c_str(),
                                                           [kind](Node& root) { BuildEnemy(root, kind); }));
    }
  }
};
const EnemyTemplateRegistrars registrars;

}  // namespace

WEAPON_TYPES EnemyWeaponOf(ENEMY_AI kind) {
  switch (RoleOf(kind)) {
    case Role::Shotgunner: return WEAPON_TYPES::SHOTGUN;
    case Role::Pistol: return WEAPON_TYPES::PISTOL;
    default: return WEAPON_TYPES::RIFLE;
  }
}

}  // namespace content
