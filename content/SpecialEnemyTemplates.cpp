// The special enemies' templates and placers (see SpecialEnemyTemplates.h).
#include "content/SpecialEnemyTemplates.h"

#include <cmath>
#include <memory>

#include "content/Content.h"
#include "content/FirstPersonRigTemplate.h"
#include "content/SceneParts.h"
#include "enemies/CivilianController.h"
#include "enemies/DestroableHelicopterCtRL.h"
#include "enemies/FOVDetection.h"
#include "enemies/HeleCopCtrl.h"
#include "enemies/HostageCtrl.h"
#include "enemies/MachineGunCtrl.h"
#include "enemies/SocideBoomber.h"
#include "enemies/enemyCtrl.h"
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/kits/KitEnemy.h"
#include "engine/kits/MinimapItem.h"
#include "engine/kits/Outline.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenPath.h"

using engine::Node;
using engine::Vec3;

namespace content {
namespace {

constexpr int kEnemyLayer = kSpecialEnemyLayer;
constexpr float kDroneLoopSeconds = 12;  // once round a placed drone's loop

// Parameters are declared first, then the states on a single base layer. No transitions are added
// here. The result is a shared pointer, so one controller can serve many animators, as the bomber
// and the civilian do by keeping it in a static.
engine::AnimatorControllerRef States(const char* name, std::initializer_list<const char*> states,
                                     std::initializer_list<const char*> bools = {},
                                     std::initializer_list<const char*> triggers = {}) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = name;
  for (const char* b : bools) c->Bool(b);
  for (const char* t : triggers) c->Trigger(t);
  engine::AnimatorLayer& base = c->AddLayer("Base");
  for (const char* s : states) base.AddState(s, 1.0f, true);
  return c;
}

// Besides adding the collider, this moves the node to the enemies' layer, replacing a layer set
// earlier. Parts meant for the wreck layer therefore add their collider directly. The centre is
// local: a box 1.8 high centred at 0.9 stands on the node's origin.
engine::BoxCollider* Box(Node& node, Vec3 size, Vec3 center = {}) {
  node.layer = kEnemyLayer;
  auto* box = node.AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(center);
  return box;
}

void Icon(Node& root, const char* sprite) {
  auto* icon = Child(root, "MinimapIcon")->AddComponent<engine::MinimapItem>();
  icon->icon = sprite;
}

// The body that falls when its owner dies: a kinematic box until then.
Node* Ragdoll(Node& root, Vec3 size, Vec3 at) {
  Node* body = Child(root, "Ragdoll", at);
  body->layer = kEnemyLayer;
  // Kinematic keeps gravity and collisions from moving the body while its owner lives.
  body->AddComponent<engine::RigidBody>()->SetKinematic(true);
  engine::BoxCollider* box = Box(*body, size);
  // The collider is off so that the body does not catch hits or push against the owner's own box
  // while both occupy the same place.
  box->SetEnabled(false);
  return body;
}

void BuildBomber(Node& root) {
  // Built on the first call and shared by later bombers, so a change made to this controller at
  // run time would show in all of them.
  static const engine::AnimatorControllerRef states = States("SuicideBomber", {"Idle", "Runing"});
  auto* bomber = root.AddComponent<SocideBoomber>();
  bomber->ShootCount = 1;
  bomber->maxAngle = 70;
  bomber->maxRadius = 40;
  Box(root, {0.6f, 1.8f, 0.5f}, {0, 0.9f, 0});
  auto* agent = root.AddComponent<engine::NavAgent>();
  agent->speed = 3.0f;
  agent->acceleration = 6.0f;
  root.AddComponent<engine::Animator>()->runtimeAnimatorController = states;
  bomber->AgentMesh = Child(root, "Mesh");
  // The explosion starts inactive, so its particles cannot show until the node is activated.
  bomber->Explosion = Panel(root, "Explosion");
  bomber->Explosion->AddComponent<engine::ParticleSystem>();
  bomber->Body = Ragdoll(root, {0.5f, 1.6f, 0.4f}, {0, 0.9f, 0});
  Icon(root, "BomberIcon");
}

// A fighter of the kit: its brain and hit points, a body on the enemies' layer and the report of its
// death to the HUD.
void BuildKitFighter(Node& root, float range, float damage) {
  // One builder makes both kit fighters. The knife template passes range 2 and damage 10, the
  // gunner range 30 and damage 2. They share the interval of 1.5 seconds, so the knife deals five
  // times as much per attack but has to come close.
  Box(root, {0.6f, 1.8f, 0.5f}, {0, 0.9f, 0});
  auto* brain = root.AddComponent<engine::KitEnemy>();
  brain->attackRange = range;
  brain->attackDamage = damage;
  brain->attackInterval = 1.5f;
  brain->deathMessages = {"EnemyKilled"};
  root.AddComponent<engine::KitDamage>()->hitPoints = 50;
  root.AddComponent<enemyCtrl>();
  Icon(root, "EnemyIcon");
}

// A drone: a gunner that flies in and falls apart when shot (its sink takes the hits).
void BuildDrone(Node& root) {
  // Unlike the walking enemies, the drone has its origin at the middle of its body, so the box
  // needs no offset.
  Box(root, {1.2f, 0.4f, 1.2f});
  auto* gunner = root.AddComponent<FOVDetection>();
  gunner->isADrown = true;
  gunner->maxAngle = 180;
  gunner->maxRadius = 45;
  gunner->PlayerDamage = 0.5f;
  gunner->muzzle = Panel(root, "Muzzle");
  Node* pieces = Child(root, "Pieces");
  for (int i = 0; i < 4; ++i) {
    // The index picks a corner: even numbers go to x = 0.5 and odd to -0.5, while the first two go
    // to z = 0.5 and the last two to -0.5. The numbers 0 to 3 thus cover the four corners once
    // each.
    Node* piece = Child(*pieces, "Rotor_" + std::to_string(i), {i % 2 == 0 ? 0.5f : -0.5f, 0, i < 2 ? 0.5f : -0.5f});
    piece->layer = DestroableHelicopterCtRL::kWreckLayer;
    piece->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.1f, 0.3f});
    // The rotor colliders stay off while the drone is whole, leaving the root box as its only
    // active collider.
    piece->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  }
  gunner->Ragdol = pieces;
  auto* sink = root.AddComponent<MachineGunCtrl>();
  sink->health = 40;
  // The sink holds the health and the gunner does the shooting. This link is how the part that is
  // hit reaches the part that fights.
  sink->FOVDetection = gunner;
  Icon(root, "DroneIcon");
}

void BuildTrooperRagdoll(Node& root) {
  root.layer = DestroableHelicopterCtRL::kWreckLayer;
  // Not kinematic, so a copy starts to fall under physics as soon as it is active, unlike the
  // bodies made by Ragdoll.
  root.AddComponent<engine::RigidBody>()->SetMass(70);
  root.AddComponent<engine::BoxCollider>()->SetSize({0.5f, 1.7f, 0.4f});
}

void BuildSpawnEffect(Node& root) {
  root.AddComponent<engine::ParticleSystem>();
}

// These file-level objects tie each template name to the function that fills its root node, and
// they are constructed during static initialisation. The builders must therefore not rely on a
// scene or on other files' statics until they are called.
const TemplateBuilder bomber{kSuicideBomberTemplate, &BuildBomber};
const TemplateBuilder knife{kKnifeFighterTemplate, [](Node& root) { BuildKitFighter(root, 2.0f, 10.0f); }};
const TemplateBuilder gunner{kKitGunnerTemplate, [](Node& root) { BuildKitFighter(root, 30.0f, 2.0f); }};
const TemplateBuilder drone{kAttackDroneTemplate, &BuildDrone};
// PlaceTroopHelicopter fetches this template by the same name constant for its troopers.
const TemplateBuilder trooperRagdoll{kTrooperRagdollTemplate, &BuildTrooperRagdoll};
const TemplateBuilder spawnEffect{kSpawnEffectTemplate, &BuildSpawnEffect};

}  // namespace

Node* PlaceMachineGunPost(Node& parent, Vec3 position, float facing, float playerDamage) {
  Node* post = Point(parent, "MachineGunPost", position, engine::Quat::Euler(0, facing, 0));
  // The post's box and the gunner's head box are separate colliders on separate nodes, but the
  // health sits only on the post.
  Box(*post, {1.6f, 1.2f, 1.0f}, {0, 0.6f, 0});  // the sandbags and the gun take the hits
  auto* sink = post->AddComponent<MachineGunCtrl>();
  sink->health = 100;
  Node* gunnerNode = Child(*post, "Gunner", {0, 1.2f, -0.4f});
  // The heights add up through the parents: 1.2 for the gunner and 0.5 for the head put it 1.7
  // above the post's position.
  Node* head = Child(*gunnerNode, "GunnerHead", {0, 0.5f, 0});  // what the last-bullet camera looks at
  Box(*head, {0.3f, 0.3f, 0.3f});
  auto* gunner = gunnerNode->AddComponent<FOVDetection>();
  gunner->maxAngle = 50;
  gunner->maxRadius = 60;
  gunner->PlayerDamage = playerDamage;
  gunner->parentRoot = gunnerNode;
  gunner->gun = Child(*gunnerNode, "Gun", {0, 0.3f, 0.5f});
  gunner->muzzle = Panel(*gunner->gun, "Muzzle");
  gunner->Ragdol = Ragdoll(*gunnerNode, {0.5f, 1.6f, 0.4f}, {0, 0, 0});
  gunnerNode->AddComponent<engine::AudioSource>()->playOnEnable = false;
  // The sink on the post refers to the gunner on the child node, so both must exist before this
  // line.
  sink->FOVDetection = gunner;
  Icon(*post, "PostIcon");
  return post;
}

// An empty loop places the drone at the world origin, and a single point leaves it there without a
// path. Two or more points give it a flight path that starts where it stands.
Node* PlaceAttackDrone(Node& parent, const std::vector<Vec3>& loop, float health, float playerDamage) {
  Node* root = Point(parent, kAttackDroneTemplate, loop.empty() ? Vec3{} : loop.front());
  // The template's builder is run directly on the placed node, and the health of 40 and damage of
  // 0.5 it sets are then replaced by the caller's values.
  BuildDrone(*root);
  auto* gunner = root->GetComponent<FOVDetection>();
  gunner->PlayerDamage = playerDamage;
  root->GetComponent<MachineGunCtrl>()->health = health;
  if (loop.size() > 1) {
    auto* path = root->AddComponent<engine::TweenPath>();
    path->wayPoints = loop;
    // The first point is repeated at the end so that the route returns to its start: A, B, C
    // becomes A, B, C, A.
    path->wayPoints.push_back(loop.front());
    path->closed = true;
    // The time for a round is fixed, so a longer loop makes the drone fly faster.
    path->duration = kDroneLoopSeconds;
    path->loops = -1;
    path->ease = engine::Ease::Linear;
    gunner->flightPath = path;
  }
  return root;
}

Node* PlaceGunnerHelicopter(Node& parent, Vec3 centre, float radius, float height, float health, float playerDamage) {
  // This is the same point as the first waypoint below, where the angle is PI and gives x = 0 and
  // z = -radius. Keep the two in step, or the helicopter jumps when its path starts.
  const Vec3 start = centre + Vec3(0, height, -radius);
  Node* heli = Point(parent, "GunnerHelicopter", start);
  Box(*heli, {2.5f, 2.0f, 7.0f});
  // Kinematic, because the path moves the helicopter and physics must not pull it down.
  heli->AddComponent<engine::RigidBody>()->SetKinematic(true);
  auto* ctrl = heli->AddComponent<DestroableHelicopterCtRL>();
  ctrl->Health = health;
  ctrl->PlayerDamage = playerDamage;
  ctrl->maxAngle = 90;
  ctrl->maxRadius = 90;
  ctrl->gun = Child(*heli, "Gun", {0, -1, 2});
  ctrl->muzzle = Panel(*ctrl->gun, "Muzzle");
  ctrl->Explosion = Panel(*heli, "Explosion");
  for (int i = 0; i < DestroableHelicopterCtRL::kSmokePoints; ++i) ctrl->Smoke.emplace_back(Panel(*heli, "Smoke_" + std::to_string(i)));
  for (const char* name : {"Tail", "Rotor", "Door"}) {
    // Only the name beginning with T is set back, so the tail sits at z = -3 while the rotor and
    // the door stay at the middle.
    Node* piece = Child(*heli, name, {0, 0.5f, name[0] == 'T' ? -3.0f : 0.0f});
    piece->AddComponent<engine::RigidBody>()->SetKinematic(true);
    piece->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.4f, 1.5f});
    ctrl->Pieces.emplace_back(piece);
  }
  auto* path = heli->AddComponent<engine::TweenPath>();
  // Nine points for eight steps of 45 degrees: the last repeats the first and closes the circle.
  // At i = 2 the angle is PI / 2 + PI, which puts the point at x = -radius, z = 0.
  for (int i = 0; i <= 8; ++i) {
    const float a = 2 * engine::PI * static_cast<float>(i) / 8;
    path->wayPoints.push_back(centre + Vec3(radius * std::sin(a + engine::PI), height, radius * std::cos(a + engine::PI)));
  }
  path->closed = true;
  path->duration = 40;
  path->loops = -1;
  path->ease = engine::Ease::Linear;
  ctrl->FlightPath = path;
  heli->AddComponent<engine::AudioSource>()->playOnEnable = false;
  Icon(*heli, "HelicopterIcon");
  return heli;
}

Node* PlaceTroopHelicopter(Node& parent, Vec3 position, int troopers) {
  Node* heli = Point(parent, "TroopHelicopter", position);
  auto* drop = heli->AddComponent<HeleCopCtrl>();
  drop->StartDeley = 5;
  drop->DelaybetweenSpawning = 2;
  drop->Rope = Panel(*heli, "Rope");
  for (int i = 0; i < troopers; ++i) {
    // Troopers start inactive under the helicopter. With a count of zero or less the loop adds
    // none and HeleChara stays empty.
    Node* trooper = Panel(*heli, "Trooper_" + std::to_string(i));
    trooper->transform.SetLocalPosition({0.3f * static_cast<float>(i), -1.5f, 0});
    Box(*trooper, {0.5f, 1.7f, 0.4f});
    auto* slide = trooper->AddComponent<engine::TweenAnimation>();
    slide->kind = engine::TweenAnimation::Kind::LocalMove;
    // The end is local to the helicopter, so its height is subtracted. At y = 20 the local end is
    // -19.1, which is 0.9 in the world, about half a trooper's height above ground at y = 0. The
    // sum assumes level ground there and a parent without scale or tilt. The x is unchanged, so
    // the slide is straight down.
    slide->endValue = {0.3f * static_cast<float>(i), -position.y + 0.9f, 0};
    slide->duration = 6;
    auto* ctrl = trooper->AddComponent<HeliCharatersCtrl>();
    ctrl->DropTween = slide;
    ctrl->RigCharacter = engine::Assets::Template(kTrooperRagdollTemplate);
    drop->HeleChara.emplace_back(trooper);
  }
  return heli;
}

Node* PlaceCivilian(Node& parent, std::string name, Vec3 position, Vec3 escape) {
  // Shared by all civilians. "Die" appears twice on purpose of use: once as a state and once as
  // the trigger of the same name.
  static const engine::AnimatorControllerRef states =
      States("Civilian", {"Idle", "Run", "Die"}, {"isIdle", "isRunning"}, {"Die"});
  Node* root = Point(parent, std::move(name), position);
  auto* civilian = root->AddComponent<CivilianController>();
  civilian->maxHealth = 30;
  root->AddComponent<engine::NavAgent>()->speed = 4;
  root->AddComponent<engine::Animator>()->runtimeAnimatorController = states;
  Node* body = Child(*root, "Body", {0, 0.9f, 0});
  Box(*body, {0.5f, 1.7f, 0.4f});
  body->tag = "Flesh";
  auto* limb = Child(*root, "Limb", {0, 1.4f, 0});
  limb->AddComponent<engine::RigidBody>()->SetKinematic(true);
  // The name is read back from the node because `name` was moved from above. The point hangs from
  // `parent`, not from the civilian, so it stays put while the civilian runs to it.
  civilian->escapePoint = Point(parent, root->name + "_Escape", escape);
  civilian->ExtraObject = Panel(*root, "Basket", true);
  auto* outline = root->AddComponent<engine::Outline>();
  outline->color = engine::Color{0.2f, 0.6f, 1, 1};
  civilian->outline = outline;
  return root;
}

Node* PlaceHostage(Node& parent, Vec3 position, Vec3 destination, Vec3 portal) {
  Node* holder = Point(parent, "HostageHolder", position);
  // The hostage is a child of the holder, and it is the hostage that is returned, not the holder.
  Node* hostage = Child(*holder, "Hostage");
  auto* ctrl = hostage->AddComponent<HostageCtrl>();
  auto* agent = hostage->AddComponent<engine::NavAgent>();
  agent->speed = 4;
  agent->baseOffset = 0.2f;  // tied up, off the ground until released
  auto* animator = hostage->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = States("Hostage", {"Tied", "Run"}, {}, {"Run"});
  // The animator is off at the start, so the controller assigned above does not drive the hostage
  // until the component is enabled.
  animator->SetEnabled(false);
  // The destination and the gate belong to `parent`, so neither moves along with the hostage.
  ctrl->Destination = Point(parent, "HostageDestination", destination);
  Node* gate = Point(parent, "PortalGate", portal);
  Node* trigger = Child(*gate, "FinalPortal");
  auto* box = trigger->AddComponent<engine::BoxCollider>();
  // A trigger reports what enters it without blocking the way. Four high and centred at 1.5, it
  // reaches from 0.5 below the gate's origin to 3.5 above.
  box->SetTrigger(true);
  box->SetSize({4, 4, 4});
  box->SetCenter({0, 1.5f, 0});
  trigger->AddComponent<FinalPortalCtrl>()->Hostage = ctrl;
  return hostage;
}

}  // namespace content
