// The weapons of the third-person rig: the armory's seven guns in the record's order (the record's
// primary-gun number is the list index), then the machine gun and the rocket launcher power-ups. Each
// weapon has its model in the right hand with its grip points, a crosshair image, its sounds and, for
// the zoomed view, a model in front of the camera. Also the pooled tracer template (the rocket is the
// explosive projectile of PowerUpContent.h).
#include <memory>
#include "content/SceneParts.h"
#include <string>

#include "content/Content.h"
#include "content/PlayerRigTemplate.h"
#include "content/PowerUpContent.h"
#include "core/SelfDeactivator.h"
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/LayerMask.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "player/AnimationIK.h"
#include "player/CameraZoomInOut.h"
#include "player/ThirdPersonMover.h"
#include "player/WeaponController.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRFPSWeapon.h"
#include "content/PeripheryContent.h"
#include "player/ZRWeapon.h"
#include "player/ZRWeaponIK.h"

namespace content {
namespace {

using engine::LayerMask;
using engine::Node;
using engine::Vec3;

constexpr const char* kTracerTemplate = "MachineGunTracer";
constexpr float kTracerSeconds = 0.3f;  // a tracer copy goes back to the pool after this

constexpr int32_t kShotgunIndex = 1;
constexpr int32_t kMachineGunIndex = 7;
constexpr int32_t kRocketIndex = 8;

// The player animator's "WeaponId" per kind of gun.
constexpr int32_t kRifleAnim = 0;
constexpr int32_t kShotgunAnim = 1;
constexpr int32_t kMachineGunAnim = 2;
constexpr int32_t kRocketAnim = 3;

// The armory guns in the record's order: model name and zoomed field of view (degrees).
struct ArmoryGun {
  const char* name;
  float maxZoom;
};
constexpr ArmoryGun kArmoryGuns[] = {
    {"ScoutRifle", 30}, {"BreacherShotgun", 45}, {"MarksmanM4", 28}, {"Longbow338", 25},
    {"VanguardSR", 22}, {"Thunder50", 20},       {"PhantomX", 18},
};

void BuildTracer(Node& root) {
  root.AddComponent<engine::ParticleSystem>()->loop = false;
  auto* back = root.AddComponent<SelfDeactivator>();
  back->timeToDecative = kTracerSeconds;
  back->isPoolObject = true;
}

const TemplateBuilder tracer{kTracerTemplate, &BuildTracer};

// The zoomed model's animator: it rises, lowers and recoils on these triggers.
std::shared_ptr<const engine::AnimatorController> ZoomedModelController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "ZoomedWeapon";
    c->Trigger("Ready").Trigger("Neutral").Trigger("Fire");
    engine::AnimatorLayer& base = c->AddLayer("Base");
    base.defaultState = "Lowered";
    base.AddState("Lowered", 1.0f);
    base.AddState("Raised", 1.0f);
    base.AddState("Fire", 0.1f, false);
    base.AddAnyStateTransition("Raised").If("Ready").Duration(0.15f);
    base.AddAnyStateTransition("Lowered").If("Neutral").Duration(0.15f);
    base.AddAnyStateTransition("Fire").If("Fire");
    base.AddTransition("Fire", "Raised").ExitTime(1);
    return c;
  }();
  return controller;
}

engine::ParticleSystem* Particles(Node& parent, const char* name, Vec3 localPosition) {
  auto* particles = Child(parent, name, localPosition)->AddComponent<engine::ParticleSystem>();
  particles->loop = false;
  particles->playOnAwake = false;
  return particles;
}

// The zoomed model in front of the camera, pointed at the crosshair's aim point.
ZRFPSWeapon* BuildZoomedModel(const PlayerRigParts& rig, const char* name, bool animatedMuzzle) {
  Node* model = Child(*rig.camera, name, {0.25f, -0.3f, 0.6f});
  auto* fps = model->AddComponent<ZRFPSWeapon>();
  auto* animator = model->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = ZoomedModelController();
  fps->Animator = animator;
  fps->weapon = model;
  fps->ikTarget = rig.aimTarget;
  fps->isAnimateMuzzle = animatedMuzzle;
  if (!animatedMuzzle) AddGunHandEvents(*model);  // the rifle's single shots kick the hands
  Node* flash = Child(*model, "MuzzleFlash", {0, 0, 0.7f});
  flash->SetActive(false);
  fps->muzzleParticles = flash;
  fps->TraceParticles = Particles(*model, "Tracer", {0, 0, 0.7f});
  model->SetActive(false);
  return fps;
}

// A weapon: its logic node under `list` and its model in the right hand with grip points.
ZRWeapon* BuildWeapon(const PlayerRigParts& rig, Node& list, const std::string& name, int32_t animId) {
  Node* logic = Child(list, name);
  auto* weapon = logic->AddComponent<ZRWeapon>();
  auto* source = logic->AddComponent<engine::AudioSource>();
  source->playOnEnable = false;
  weapon->audioSource = source;
  weapon->bulletFireClip = engine::AudioClip::Make(name + "_Fire", 0.6f);
  weapon->reloadClip = engine::AudioClip::Make(name + "_Reload", 1.8f);
  weapon->cameraZoomInOut = rig.zoom;
  weapon->thirdPersonMover = rig.mover;
  weapon->weaponAnimId = animId;
  // Shots pass through the player's own body.
  weapon->layerMask = LayerMask::All & ~LayerMask::Bit(kPlayerBodyLayer);
  weapon->zoomInLayers = rig.zoom->zoomInLayers;

  Node* model = Child(*rig.weaponHolder, name + "_Model");
  auto* grip = model->AddComponent<ZRWeaponIK>();
  grip->IKPoints.rightHand = Child(*model, "RightHandGrip", {0, -0.02f, -0.1f});
  grip->IKPoints.leftHand = Child(*model, "LeftHandGrip", {0, -0.03f, 0.25f});
  grip->ikActive = true;
  grip->animationIK = rig.ik;
  model->SetActive(false);
  weapon->weaponObject = model;

  weapon->crosshair = rig.defaultCrosshair;
  logic->SetActive(false);  // the controller switches on the one selected
  return weapon;
}

engine::UiRect* BuildSniperCrosshair(const PlayerRigParts& rig) {
  Node* image = Child(*rig.canvas, "SniperCrosshair");
  engine::UiRect* rect = &engine::UiRect::Of(*image);
  rect->sizeDelta = {128, 128};
  image->AddComponent<engine::Image>()->raycastTarget = false;
  image->SetActive(false);
  return rect;
}

void AddWeapons(PlayerRigParts& rig) {
  Node* list = Child(*rig.root, "WeaponList");
  auto* controller = rig.root->AddComponent<WeaponController>();
  controller->zRCrossHairController = rig.crosshair;
  controller->shotGunIndex = kShotgunIndex;
  controller->machineGunIndex = kMachineGunIndex;
  controller->RpdIndex = kRocketIndex;

  engine::UiRect* sniperCrosshair = BuildSniperCrosshair(rig);
  ZRFPSWeapon* zoomedRifle = BuildZoomedModel(rig, "ZoomedRifle", false);
  for (const ArmoryGun& gun : kArmoryGuns) {
    const bool shotgun = controller->WeaponList.size() == static_cast<size_t>(kShotgunIndex);
    ZRWeapon* weapon = BuildWeapon(rig, *list, gun.name, shotgun ? kShotgunAnim : kRifleAnim);
    weapon->maxZoom = gun.maxZoom;
    if (!shotgun) {
      weapon->HideCrossHairOnZoomOut = true;
      weapon->crosshair = sniperCrosshair;
      weapon->fpsWeapon = zoomedRifle;
    }
    controller->WeaponList.emplace_back(weapon);
  }

  ZRWeapon* machineGun = BuildWeapon(rig, *list, "MachineGun", kMachineGunAnim);
  machineGun->isMachineGun = true;
  machineGun->maxZoom = 40;
  machineGun->fpsWeapon = BuildZoomedModel(rig, "ZoomedMachineGun", true);
  machineGun->TraceParticles = Particles(*machineGun->weaponObject, "Muzzle", {0, 0, 0.8f});
  machineGun->MuzzleParticles = Particles(*machineGun->weaponObject, "MuzzleFlash", {0, 0, 0.8f});
  machineGun->projectTileTemplate = engine::Assets::Template(kTracerTemplate);
  controller->WeaponList.emplace_back(machineGun);

  ZRWeapon* launcher = BuildWeapon(rig, *list, "RocketLauncher", kRocketAnim);
  launcher->maxZoom = 40;
  launcher->clipSize = 1;  // one rocket rests on the launcher; the reload puts the next one on
  launcher->rocketObject = Child(*launcher->weaponObject, "Rocket", {0, 0.05f, 0.6f});
  launcher->projectTileTemplate = engine::Assets::Template(kRocketTemplate);
  controller->WeaponList.emplace_back(launcher);
}

const PlayerRigExtension weapons{&AddWeapons};

}  // namespace
}  // namespace content
