// The third-person player rig template (see PlayerRigTemplate.h): body, animator controller, cameras,
// crosshair canvas and the points the aim IK uses.
#include "content/PlayerRigTemplate.h"
#include "content/SceneParts.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/LayerMask.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "player/AnimationIK.h"
#include "player/CameraController.h"
#include "player/CameraZoomInOut.h"
#include "player/CrossHairAnimator.h"
#include "player/ThirdPersonInputs.h"
#include "player/ThirdPersonMover.h"
#include "player/ZRCharacterDetailsManager.h"
#include "player/ZRCrossHairController.h"

using engine::AnimatorController;
using engine::ConditionMode;
using engine::HumanBone;
using engine::LayerMask;
using engine::Node;
using engine::Vec3;

namespace content {
namespace {

// Builds the player rig as a node tree in four steps: body, outfit, camera, crosshair. Each step
// stores pointers in one PlayerRigParts that later steps dereference without null checks, so the
// order is fixed. The registered template then hands the finished parts to the extensions kept in
// this list, while a direct call of BuildThirdPersonRig leaves them out. The list is a
// function-local static, so an extension registered from another file during static initialisation
// finds it already constructed.
std::vector<std::function<void(PlayerRigParts&)>>& Extensions() {
  static std::vector<std::function<void(PlayerRigParts&)>> list;
  return list;
}

// The player's states and the parameters the mover, the weapons and the walker set.
std::shared_ptr<const AnimatorController> PlayerController() {
  // Built on the first call and shared by all rigs, hence const: a change here would reach every
  // player animator at once.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "ThirdPersonPlayer";
    c->Float("Speed").Bool("Grounded", true).Bool("Jump").Bool("FreeFall").Float("MotionSpeed", 1);
    c->Bool("Crouch").Int("CoverId", 10).Trigger("Reload").Bool("Fire").Int("WeaponId").Trigger("AutoVault");
    c->Trigger("Hit");

    engine::AnimatorLayer& base = c->AddLayer("Base");
    base.defaultState = "Idle";
    base.AddState("Idle", 2.0f);
    base.AddState("Run", 0.7f).Event(0.25f, "OnFootstep").Event(0.75f, "OnFootstep");
    base.AddState("Cover", 2.0f);
    base.AddState("AutoVault", 0.6f, false);
    base.AddState("Reload", 2.0f, false);
    base.AddState("Hit", 0.4f, false);
    base.AddState("FreeFall", 1.0f);
    base.AddState("Land", 0.3f, false).Event(0.1f, "OnLand");
    // The two thresholds meet at 0.1: a Speed of exactly 0.1 satisfies neither Greater nor Less,
    // so the current state holds instead of flickering.
    base.AddTransition("Idle", "Run").When(ConditionMode::Greater, "Speed", 0.1f).Duration(0.1f);
    base.AddTransition("Run", "Idle").When(ConditionMode::Less, "Speed", 0.1f).Duration(0.1f);
    // Cover is entered only from Idle. With Crouch set while running, the player first drops to
    // Idle once Speed is under 0.1, then goes into Cover.
    base.AddTransition("Idle", "Cover").If("Crouch").Duration(0.2f);
    base.AddTransition("Cover", "Idle").IfNot("Crouch").Duration(0.2f);
    base.AddAnyStateTransition("AutoVault").If("AutoVault").Duration(0.05f);
    base.AddAnyStateTransition("Reload").If("Reload").Duration(0.1f);
    base.AddAnyStateTransition("Hit").If("Hit").Duration(0.05f);
    base.AddAnyStateTransition("FreeFall").If("FreeFall").Duration(0.1f);
    base.AddTransition("FreeFall", "Land").IfNot("FreeFall");
    // The one-shot states have no condition to leave on, so they play to their end and fall back
    // to Idle, which then leads on to Run or Cover. A new one-shot state must be added to this
    // list or it has no such way back.
    for (const char* done : {"AutoVault", "Reload", "Hit", "Land"}) base.AddTransition(done, "Idle").ExitTime(1);

    // Aim and fire on top of whatever the legs do; the hands are placed once, by the base layer.
    engine::AnimatorLayer& upper = c->AddLayer("UpperBody");
    upper.ikPass = false;
    upper.AddState("Aim", 1.0f);
    upper.AddState("Fire", 0.2f);
    // Fire is a Bool in this controller, so the upper body stays in the Fire state until the
    // parameter is cleared. The camera rig's Fire is a Trigger and gives one kick.
    upper.AddTransition("Aim", "Fire").If("Fire");
    upper.AddTransition("Fire", "Aim").IfNot("Fire");
    return c;
  }();
  return controller;
}

// The camera rig's kick when a sniper shot fires.
std::shared_ptr<const AnimatorController> CameraRigController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "PlayerCameraRig";
    c->Trigger("Fire");
    engine::AnimatorLayer& base = c->AddLayer("Base");
    base.AddState("Idle", 1.0f);
    base.AddState("Fire", 0.25f, false);
    base.AddAnyStateTransition("Fire").If("Fire");
    // The kick ends by itself after its 0.25 length, so nothing has to be reset after a shot.
    base.AddTransition("Fire", "Idle").ExitTime(1);
    return c;
  }();
  return controller;
}

void BuildBody(PlayerRigParts& rig) {
  Node& body = *Child(*rig.root, "ThirdPersonPlayer");
  rig.body = &body;
  body.tag = "Flesh";  // enemy fire that meets the capsule hurts the player
  body.layer = kPlayerBodyLayer;

  auto* capsule = body.AddComponent<engine::CapsuleMover>();
  capsule->SetRadius(0.28f);
  // Height and centre come from the mover's own constants, which keeps the capsule and the mover
  // agreed on the standing size.
  capsule->SetHeight(ThirdPersonMover::kStandHeight);
  capsule->SetCenter(Vec3{0, ThirdPersonMover::kStandCenterY, 0});
  capsule->stepOffset = 0.25f;
  capsule->skinWidth = 0.02f;

  rig.inputs = body.AddComponent<ThirdPersonInputs>();
  rig.animator = body.AddComponent<engine::Animator>();
  rig.animator->runtimeAnimatorController = PlayerController();

  // Humanoid bones the aim IK turns and the hands the gun grips are placed against.
  Node* hips = Child(body, "Hips", {0, 0.95f, 0});
  // Positions are relative to the parent: the chest sits at 0.95 + 0.4 = 1.35 above the body's
  // origin, the head at 1.65 and the right hand at 1.2. Moving the hips shifts them all.
  Node* chest = Child(*hips, "Chest", {0, 0.4f, 0});
  Node* head = Child(*chest, "Head", {0, 0.3f, 0});
  Node* leftHand = Child(*chest, "LeftHand", {-0.25f, -0.1f, 0.35f});
  Node* rightHand = Child(*chest, "RightHand", {0.2f, -0.15f, 0.2f});
  rig.animator->SetBone(HumanBone::Hips, hips);
  rig.animator->SetBone(HumanBone::Chest, chest);
  rig.animator->SetBone(HumanBone::Head, head);
  rig.animator->SetBone(HumanBone::LeftHand, leftHand);
  rig.animator->SetBone(HumanBone::RightHand, rightHand);
  // Hangs from the right hand bone, so weapon models placed here move with that hand.
  rig.weaponHolder = Child(*rightHand, "Weapons");

  rig.ik = body.AddComponent<AnimationIK>();
  // A child of the body rather than of the head bone, so head animation does not shake it.
  rig.cameraTarget = Child(body, "PlayerCameraRoot", {0, 1.54f, 0});

  rig.mover = body.AddComponent<ThirdPersonMover>();
  rig.mover->CameraTarget = rig.cameraTarget;
  // Leaves out the player's own layer; otherwise a ground test could find the player's capsule and
  // report ground in mid-air.
  rig.mover->GroundLayers = LayerMask::All & ~LayerMask::Bit(kPlayerBodyLayer);
  rig.mover->AutoVaultLayerMask = LayerMask::Bit(0);
  rig.mover->_animationIK = rig.ik;
}

// One skinned model of the body, drawn with the first outfit until the outfit step dresses it.
engine::SkinnedMeshRenderer* BodyPart(Node& parent, const char* name, engine::Node* rootBone) {
  auto* part = Child(parent, name)->AddComponent<engine::SkinnedMeshRenderer>();
  // The mesh name follows from the node name: "Hair_2" asks for the mesh "PlayerHair_2". Renaming
  // a part therefore changes the mesh it asks for.
  part->sharedMesh = std::string("Player") + name;
  part->rootBone = rootBone;
  return part;
}

// The outfit the record selects: one hair model per outfit, the back and the shirt shown as the
// outfit has them, and the outfit's material on every part. The model starts in the first outfit.
void BuildOutfit(PlayerRigParts& rig) {
  Node& body = *rig.body;
  Node* hips = body.Find("Hips");
  auto* outfit = body.AddComponent<ZRCharacterDetailsManager>();
  outfit->bodymain = BodyPart(body, "BodyMain", hips);
  outfit->bodyBack = BodyPart(body, "BodyBack", hips);
  outfit->shirt = BodyPart(body, "Shirt", hips);
  // Each pass appends one entry to Hairs, isBodyBack, isShirt and playerSkins, so the four lists
  // stay parallel and one outfit index is valid in all of them.
  for (size_t i = 0; i < std::size(kOutfitLooks); ++i) {
    const OutfitLook& look = kOutfitLooks[i];
    const std::string n = std::to_string(i);
    engine::SkinnedMeshRenderer* hair = BodyPart(body, ("Hair_" + n).c_str(), hips);
    hair->node().SetActive(i == 0);
    outfit->Hairs.emplace_back(hair);
    outfit->isBodyBack.push_back(look.back);
    outfit->isShirt.push_back(look.shirt);
    outfit->playerSkins.push_back(engine::Material::Make(std::string("PlayerSkin_") + look.name));
  }
  // Only the first hair model gets a material here; the others are inactive at this point. The
  // front() calls rely on kOutfitLooks having at least one entry.
  for (engine::SkinnedMeshRenderer* part : {outfit->bodymain.Get(), outfit->bodyBack.Get(), outfit->shirt.Get(),
                                            outfit->Hairs.front().Get()}) {
    part->SetMaterial(outfit->playerSkins.front());
  }
  outfit->bodyBack->node().SetActive(kOutfitLooks[0].back);
  outfit->shirt->node().SetActive(kOutfitLooks[0].shirt);
}

// The camera hangs from the rig root, not the body, so it moves by following its target instead of
// being carried and turned with the body.
void BuildCamera(PlayerRigParts& rig) {
  Node& camNode = *Child(*rig.root, "PlayerCamera", {0, 1.6f, -2.5f});
  rig.camera = &camNode;
  camNode.tag = "MainCamera";
  auto* cam = camNode.AddComponent<engine::Camera>();
  cam->fieldOfView = 60;
  cam->nearClipPlane = 0.1f;

  rig.follow = camNode.AddComponent<CameraController>();
  rig.follow->target = rig.body;
  rig.follow->offset = Vec3{0.45f, 1.55f, -2.2f};

  auto* kick = camNode.AddComponent<engine::Animator>();
  kick->runtimeAnimatorController = CameraRigController();
  rig.zoom = camNode.AddComponent<CameraZoomInOut>();
  rig.zoom->camera = cam;
  rig.zoom->camAnimater = kick;
  rig.zoom->zoomOutLayers = LayerMask::All;
  // The zoomed mask drops the player's body layer. BuildWeapon copies this value into each weapon,
  // so it must be set before the extensions run.
  rig.zoom->zoomInLayers = LayerMask::All & ~LayerMask::Bit(kPlayerBodyLayer);
}

void BuildCrosshair(PlayerRigParts& rig) {
  Node& canvasNode = *Child(*rig.root, "PlayerCanvas");
  rig.canvas = &canvasNode;
  canvasNode.AddComponent<engine::UiCanvas>();
  engine::UiRect::Of(canvasNode);

  Node& image = *Child(canvasNode, "Crosshair");
  rig.defaultCrosshair = &engine::UiRect::Of(image);
  rig.defaultCrosshair->sizeDelta = {64, 64};
  image.AddComponent<engine::Image>()->raycastTarget = false;
  // One pulse scales to 1.25 in 0.05 s and the second, reversed loop brings it back, 0.1 s in all;
  // a single loop would leave the crosshair enlarged. It waits to be started, and with autoKill
  // off it survives to be played again.
  auto* pulse = image.AddComponent<engine::TweenAnimation>();
  pulse->kind = engine::TweenAnimation::Kind::Scale;
  pulse->endValue = Vec3{1.25f, 1.25f, 1};
  pulse->duration = 0.05f;
  pulse->loops = 2;
  pulse->loopType = engine::LoopType::Yoyo;
  pulse->autoPlay = false;
  pulse->autoKill = false;
  // A child of the crosshair image, so the hit marker scales along with the pulse.
  Node* enemyHit = Child(image, "EnemyHit");
  engine::UiRect::Of(*enemyHit).sizeDelta = {96, 96};
  enemyHit->AddComponent<engine::Image>()->raycastTarget = false;
  enemyHit->SetActive(false);
  auto* animator = image.AddComponent<CrossHairAnimator>();
  animator->crosshairAnimation = pulse;
  animator->enemyHitAnim = enemyHit;
  animator->rectTransform = rig.defaultCrosshair;

  Node* detected = Child(canvasNode, "TargetDetected", {0, 0, 0});
  engine::UiRect::Of(*detected).anchoredPosition = {0, -60};
  auto* detectedImage = detected->AddComponent<engine::Image>();
  detectedImage->raycastTarget = false;
  // Only the image is disabled and the node stays active, unlike the overlays below, which are
  // switched off as whole nodes.
  detectedImage->SetEnabled(false);
  rig.zoom->targetDetectedImage = detectedImage;
  for (const char* overlay : {"SniperZoom", "SniperInnerZoom", "MachineGunInnerZoom"}) {
    Node* n = Child(canvasNode, overlay);
    // Anchors at opposite corners with a zero sizeDelta stretch the overlay over the whole canvas
    // at any resolution.
    engine::UiRect::Of(*n).anchorMin = {0, 0};
    engine::UiRect::Of(*n).anchorMax = {1, 1};
    engine::UiRect::Of(*n).sizeDelta = {0, 0};
    n->SetActive(false);
  }
  // Looked up by name, so these strings must match the ones in the loop above.
  rig.zoom->sniperZoom = canvasNode.Find("SniperZoom");
  rig.zoom->sniperInnerZoom = canvasNode.Find("SniperInnerZoom");
  rig.zoom->machineGunInnerZoom = canvasNode.Find("MachineGunInnerZoom");

  // One node shared by the aim IK, the crosshair controller and the zoomed weapon models, so they
  // all work with the same point. It starts 10 units ahead at height 1.4.
  rig.aimTarget = Child(*rig.root, "ChestAimTarget", {0, 1.4f, 10});
  rig.ik->target = rig.aimTarget;
  rig.crosshair = canvasNode.AddComponent<ZRCrossHairController>();
  rig.crosshair->crosshair = rig.defaultCrosshair;
  rig.crosshair->mainCamera = rig.camera->GetComponent<engine::Camera>();
  rig.crosshair->ikTarget = rig.aimTarget;
}

void BuildTemplate(Node& root) {
  PlayerRigParts rig = BuildThirdPersonRig(root);
  // Extensions run in registration order, which across source files is not fixed by the language,
  // so one must not rely on what another has added.
  for (const auto& extend : Extensions()) extend(rig);
}

const TemplateBuilder playerRig{kPlayerRigTemplate, &BuildTemplate};

}  // namespace

PlayerRigParts BuildThirdPersonRig(Node& root) {
  PlayerRigParts rig;
  rig.root = &root;
  root.name = "PlayerRig";
  // The root carries "Player" while the body below it carries "Flesh", so a search by the player
  // tag yields the node that is placed, not the one that is hit.
  root.tag = "Player";
  BuildBody(rig);
  BuildOutfit(rig);
  BuildCamera(rig);
  BuildCrosshair(rig);
  // The parts are plain pointers into the tree under root; copying the struct is cheap, but the
  // pointers are valid only while those nodes live.
  return rig;
}

PlayerRigExtension::PlayerRigExtension(std::function<void(PlayerRigParts&)> extend) {
  // Registration only appends: destroying the PlayerRigExtension does not remove its step, and
  // rigs built before this call do not get it.
  Extensions().push_back(std::move(extend));
}

}  // namespace content
