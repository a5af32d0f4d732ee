// The first-person player rig template and its pickups (see FirstPersonRigTemplate.h).
#include "content/FirstPersonRigTemplate.h"

#include <string>

#include "content/Content.h"
#include "content/SceneParts.h"
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/kits/firstperson/KitBody.h"
#include "engine/kits/firstperson/KitCamera.h"
#include "engine/kits/firstperson/KitDecalPool.h"
#include "engine/kits/firstperson/KitHealthPickup.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Image.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"
#include "player/first_person/GunPickup.h"
#include "player/first_person/InputControl.h"
#include "player/first_person/SmoothMouseLook.h"
#include "player/first_person/WeaponPickup.h"
#include "player/first_person/ZoomSlider.h"

using engine::Node;
using engine::Vec3;

namespace content {
namespace {

// One gun of the holder: damage per pellet, pellets, clip, reserve (and its limit), seconds between
// shots and of a reload, and whether it carries a sniper scope.
struct Gun {
  const char* name;
  int damage;
  int pellets;
  int clip;
  int reserve;
  int maxReserve;
  float fireRate;
  float reloadTime;
  // A scoped gun zooms within the kScopeZoom range below, the others go to kGunFov.
  bool scope;
};
// The armory's seven guns in record order, then the kit's own weapons.
constexpr Gun kGuns[kFirstPersonGuns] = {
    {"ScoutRifle", 40, 1, 5, 20, 60, 1.0f, 2.0f, false},
    {"BreacherShotgun", 20, 6, 6, 18, 48, 1.2f, 2.5f, false},
    {"MarksmanM4", 45, 1, 10, 30, 90, 0.4f, 2.0f, false},
    {"Longbow338", 60, 1, 5, 20, 60, 1.2f, 2.5f, true},
    {"VanguardSR", 70, 1, 5, 20, 60, 1.2f, 2.5f, true},
    {"Thunder50", 90, 1, 4, 16, 48, 1.5f, 3.0f, true},
    {"PhantomX", 100, 1, 4, 16, 48, 1.5f, 3.0f, true},
    {"Pistol", 25, 1, 8, 32, 96, 0.3f, 1.5f, false},
    {"Revolver", 35, 1, 6, 24, 72, 0.5f, 2.0f, false},
    {"Crossbow", 80, 1, 1, 10, 30, 1.5f, 1.5f, false},
    {"FlareGun", 10, 1, 1, 5, 10, 2.0f, 2.0f, false},
};
// Zoom is counted in degrees taken off ZoomSlider::kFovBase, so the larger number gives the
// narrower view.
constexpr float kScopeZoomMin = 2;
constexpr float kScopeZoomMax = 22;
constexpr float kGunFov = 40;              // the plain zoom of a gun without a sniper scope, degrees
constexpr float kPickupTriggerRadius = 1.2f;
constexpr int kBulletMarks = 20;

// Weapon numbers are one above gun ids because slot 0 of the holder is the empty hands: gun 3,
// Longbow338, is picked up as weapon 4.
void BuildGunPickup(Node& root, int gunId) {
  root.layer = 0;
  root.transform.SetLocalScale({0.3f, 0.3f, 1.0f});
  root.AddComponent<engine::BoxCollider>();
  root.AddComponent<engine::RigidBody>()->SetMass(3);
  root.AddComponent<WeaponPickup>()->weaponNumber = gunId + 1;
}

void BuildHealthPickup(Node& root) {
  root.layer = 0;
  root.transform.SetLocalScale({0.4f, 0.3f, 0.4f});
  root.AddComponent<engine::BoxCollider>();
  root.AddComponent<engine::RigidBody>()->SetMass(1);
  root.AddComponent<engine::KitHealthPickup>();
}

// Hangs the guns under rig.camera, which must already be set, and leaves rig.slots for BuildView
// to read. The index in weaponOrder and weaponNumber have to agree: EmptyHands goes in first as
// slot 0, so Pistol, id 7, lands in slot 8.
void BuildHolder(FirstPersonRigParts& rig) {
  Node& holder = *Child(*rig.camera, "Weapons", {0.2f, -0.25f, 0.4f});
  rig.slots = holder.AddComponent<FirstPersonWeaponSlots>();
  rig.slots->weaponOrder.emplace_back(Child(holder, "EmptyHands"));
  for (int id = 0; id < kFirstPersonGuns; ++id) {
    const Gun& g = kGuns[id];
    Node& gunNode = *Child(holder, g.name);
    gunNode.SetActive(false);
    auto* weapon = gunNode.AddComponent<FirstPersonWeapon>();
    weapon->weaponNumber = id + 1;
    weapon->damage = g.damage;
    weapon->projectileCount = g.pellets;
    // Only a gun with several pellets scatters, which in this table is BreacherShotgun with its 6.
    weapon->spread = g.pellets > 1 ? 2.5f : 0.0f;
    weapon->bulletsPerClip = g.clip;
    // A new gun comes loaded, with the reserve counted apart from the clip: ScoutRifle starts with
    // 5 + 20 rounds.
    weapon->bulletsLeft = g.clip;
    weapon->ammo = g.reserve;
    weapon->maxAmmo = g.maxReserve;
    weapon->fireRate = g.fireRate;
    weapon->reloadTime = g.reloadTime;
    // A scoped gun starts at its closest zoom, the base field of view less 22. BuildScopeOverlay
    // later picks these guns out by the GunScopeZoomValues added below.
    weapon->zoomFOV = g.scope ? ZoomSlider::kFovBase - kScopeZoomMax : kGunFov;
    // Fetched while the rig is being built, so the pickup templates must be registered under the
    // same keys by then.
    weapon->weaponDropObj = engine::Assets::Template(FirstPersonGunPickupKey(id));
    if (g.scope) {
      auto* range = gunNode.AddComponent<GunScopeZoomValues>();
      range->zoomMin = kScopeZoomMin;
      range->zoomMax = kScopeZoomMax;
    }
    rig.slots->weaponOrder.emplace_back(&gunNode);
  }
}

// The order matters: rig.camera is set before BuildHolder hangs the guns on it, and weaponObj
// after, since rig.slots is null until BuildHolder has run.
void BuildView(FirstPersonRigParts& rig) {
  Node& view = *Child(*rig.root, "MouseLook", {0, kFirstPersonEyeHeight, 0});
  rig.look = view.AddComponent<SmoothMouseLook>();
  Node& camNode = *Child(view, "MainCamera");
  camNode.tag = "MainCamera";
  rig.camera = &camNode;
  auto* cam = camNode.AddComponent<engine::Camera>();
  cam->fieldOfView = 60;
  cam->nearClipPlane = 0.1f;
  auto* kitCamera = camNode.AddComponent<engine::KitCamera>();
  kitCamera->defaultFov = cam->fieldOfView;
  BuildHolder(rig);
  kitCamera->playerObj = rig.root;
  kitCamera->weaponObj = &rig.slots->node();
  rig.weaponCamera = Child(camNode, "WeaponCamera")->AddComponent<engine::Camera>();
  // Geometry between 0.01 and 0.1 from the eye is cut away by the main camera's near plane but
  // kept by this one.
  rig.weaponCamera->nearClipPlane = 0.01f;
  rig.weaponCamera->farClipPlane = 10;
  rig.weaponCamera->depth = 1;
}

// Both fades start with zero alpha, so neither tints the screen until its colour changes.
// rig.player must be set first, as the nodes are handed to it.
void BuildFades(FirstPersonRigParts& rig) {
  Node& pain = *Child(*rig.root, "PainFade");
  pain.AddComponent<engine::Image>()->color = engine::Color(1, 0, 0, 0);
  rig.player->painFadeObj = &pain;
  Node& fade = *Panel(*rig.root, "LevelFade");
  fade.AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
  rig.player->fadeObj = &fade;
}

void BuildBodyAndMarks(FirstPersonRigParts& rig) {
  Node& body = *Child(*rig.root, "Body");
  Node& model = *Panel(body, "BodyModel");
  body.AddComponent<engine::KitBody>()->bodyTemplate = &model;
  Node& marks = *Child(*rig.root, "BulletMarks");
  Node& mark = *Panel(marks, "BulletMark");
  auto* pool = marks.AddComponent<engine::KitDecalPool>();
  pool->decalTemplate = &mark;
  pool->poolSize = kBulletMarks;
}

// Drops the returned parts, which would point into the template and not into a copy; a scene gets
// its copy's parts from FirstPersonRigPartsOf.
void BuildTemplate(Node& root) { BuildFirstPersonRig(root); }

// These objects exist for what their construction does: it registers the builders under their keys
// during static initialisation.
const TemplateBuilder rig{kFirstPersonRigTemplate, &BuildTemplate};
const TemplateBuilder health{kFirstPersonHealthPickupTemplate, &BuildHealthPickup};

// One pickup template per gun.
const bool kGunPickups = [] {
  for (int id = 0; id < kFirstPersonGuns; ++id) {
    // The id is captured by value, so each builder keeps its own gun after the loop has moved on.
    TemplateBuilder(FirstPersonGunPickupKey(id).c_str(), [id](Node& root) { BuildGunPickup(root, id); });
  }
  return true;
}();

}  // namespace

// Registration and BuildHolder both take the key from here, which keeps them matched.
std::string FirstPersonGunPickupKey(int gunId) { return kFirstPersonGunPickupPrefix + std::to_string(gunId); }

// The root's origin is at the player's feet: a capsule 1.8 high centred at 0.9 spans 0 to 1.8, and
// the eye at 1.6 sits 0.2 below its top. MainCamera and WeaponCamera must keep their names,
// because FirstPersonRigPartsOf searches for them.
FirstPersonRigParts BuildFirstPersonRig(Node& root) {
  FirstPersonRigParts rig;
  rig.root = &root;
  root.layer = engine::KitWeapon::kPlayerLayer;
  auto* capsule = root.AddComponent<engine::CapsuleMover>();
  capsule->SetRadius(0.35f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter(Vec3{0, 0.9f, 0});
  rig.player = root.AddComponent<FirstPersonPlayer>();
  rig.input = root.AddComponent<InputControl>();
  Node& trigger = *Child(root, "PickupTrigger", {0, 0.9f, 0});
  trigger.layer = engine::KitWeapon::kPlayerLayer;
  auto* sphere = trigger.AddComponent<engine::SphereCollider>();
  sphere->SetTrigger(true);
  // From a centre 0.9 up, a radius of 1.2 still reaches about 0.8 across the floor (the square
  // root of 1.44 - 0.81), so pickups lying on the ground come within it.
  sphere->SetRadius(kPickupTriggerRadius);
  trigger.AddComponent<GunPickup>();
  BuildView(rig);
  BuildFades(rig);
  BuildBodyAndMarks(rig);
  return rig;
}

FirstPersonRigParts FirstPersonRigPartsOf(Node& root) {
  FirstPersonRigParts rig;
  rig.root = &root;
  rig.player = root.GetComponent<FirstPersonPlayer>();
  rig.input = root.GetComponent<InputControl>();
  rig.look = root.GetComponentInChildren<SmoothMouseLook>(true);
  rig.camera = root.FindDeep("MainCamera");
  rig.slots = root.GetComponentInChildren<FirstPersonWeaponSlots>(true);
  // Found by node name because the rig holds two cameras, and a search by component could return
  // the main one.
  if (Node* weaponCamera = root.FindDeep("WeaponCamera")) rig.weaponCamera = weaponCamera->GetComponent<engine::Camera>();
  return rig;
}

}  // namespace content
