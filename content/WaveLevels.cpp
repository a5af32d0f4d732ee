/*
 * Builds the wave levels' on-screen player side as one node tree whose root carries a
 * ZrPlayerUIController, and fills that controller's references as the panels, buttons and labels
 * are made. BuildWavePlayerSide lays out the tree, adds the strikes, and then has WireRig link the
 * controller to a player rig already in the scene. WireRig finds the rig through its
 * FollowWayPoints, the component AttachCoverWalker puts on the rig's body, so that must have
 * happened first for the link to be made.
 */
#include "content/WaveLevels.h"
#include "content/SceneParts.h"

#include <string>
#include <vector>

#include "content/PlayerRigTemplate.h"
#include "content/PowerUpContent.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/input/OnScreenControls.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiCanvas.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/ZRCountDownImage.h"
#include "levels/ZrPlayerUIController.h"
#include "player/AnimationIK.h"
#include "player/CameraController.h"
#include "player/ThirdPersonInputs.h"
#include "player/ThirdPersonMover.h"
#include "player/WeaponController.h"
#include "player/ZRCrossHairController.h"

namespace content {
namespace {

using engine::Node;
using engine::Scene;
using engine::Vec3;

// A power-up button bound to `method`, with its video badge and charge count.
Node* PowerUpButton(Node& parent, Node& side, const char* name, const char* method,
                    engine::Ref<Node>* badge, engine::Ref<engine::Label>* count) {
  Node* button = Panel(parent, name, true);
  button->AddComponent<engine::Image>();
  // The handler is given as text, so the compiler can't check it: renaming a bound method means
  // changing its string in BuildWavePlayerSide too.
  button->AddComponent<engine::Button>()->AddBinding(&side, method);
  // Both out-pointers are optional. The shotgun and sniper buttons pass null and get neither badge
  // nor count.
  if (badge) *badge = Panel(*button, "VideoBadge", false);
  if (count) *count = Text(*button, "Count");
  return button;
}

template <typename T>
T* FindInScene(const Scene& scene) {
  std::vector<T*> all;
  scene.FindAll(all, true);
  // With several matches the first in FindAll's order wins; with none the result is null, which
  // callers must check.
  return all.empty() ? nullptr : all.front();
}

void WireRig(const Scene& scene, ZrPlayerUIController& side) {
  FollowWayPoints* walker = FindInScene<FollowWayPoints>(scene);
  if (!walker) return;  // the rig comes later; the side's references stay empty
  side.followWayPoints = walker;
  side.cameraController = walker->cameraController;
  // The camera is looked up on the node that holds the CameraController, so the two have to share
  // a node.
  if (CameraController* follow = walker->cameraController.Get()) side.playerCamera = follow->GetComponent<engine::Camera>();
  // The search starts at the walker's parent so that a crosshair or weapon controller beside the
  // body is found, not just those below it. A walker without a parent is searched from its own
  // node.
  Node& rigRoot = walker->node().parent() ? *walker->node().parent() : walker->node();
  if (auto* crosshair = rigRoot.GetComponentInChildren<ZRCrossHairController>(true)) side.zRCrossHairController = crosshair;
  if (auto* weapons = rigRoot.GetComponentInChildren<WeaponController>(true)) side.weaponController = weapons;
  Node* chest = walker->node().FindDeep("Chest");
  // Without a "Chest" node the body itself becomes the target, so this reference is set whenever a
  // walker exists.
  side.playerTagetBoneTransform = chest ? chest : &walker->node();
}

}  // namespace

void AttachCoverWalker(PlayerRigParts& rig) {
  // A rig without a body gets no walker. The other parts are read as they stand at this call, so
  // they must be filled in beforehand.
  if (!rig.body) return;
  auto* walker = rig.body->AddComponent<FollowWayPoints>();
  walker->thirdPersonInputs = rig.inputs;
  walker->thirdPersonMover = rig.mover;
  walker->cameraController = rig.follow;
  walker->camTarget = rig.cameraTarget;
  walker->animationIK = rig.ik;
}

void BuildWavePlayerSide(Scene& scene) {
  Node* root = scene.CreateNode("WavePlayerSide");
  // The root stays inactive until the last line of this function, so the controller's references
  // are in place before the tree goes live. New wiring belongs before that final SetActive.
  root->SetActive(false);
  root->AddComponent<engine::UiCanvas>();
  auto* side = root->AddComponent<ZrPlayerUIController>();

  // The touch controls the third-person side reads: the zoom button (hold to aim, let go to fire) and
  // the pad a thumb slides over to steer the crosshair. The walk and the strikes hide them.
  Node* controls = Panel(*root, "InputControls", true);
  side->inputControls = controls;
  engine::OnScreenControls::AddButton(*Panel(*controls, "ZoomButton", true), "Zoom");
  engine::OnScreenControls::AddPad(*Panel(*controls, "LookPad", true), {"Mouse X", "Mouse Y"});
  Node* buttons = Panel(*root, "GamePlayControls", true);
  side->gamePlayControls = buttons;
  side->machineGunBtn = PowerUpButton(*buttons, *root, "MachineGunBtn", "OnMachineGunClick", &side->adBtn, &side->machineGuncountDT);
  side->RpgBtn = PowerUpButton(*buttons, *root, "RpgBtn", "OnRpgClick", &side->adBtnRpg, &side->rpgcountDT);
  side->shotGunBtn = PowerUpButton(*buttons, *root, "ShotGunBtn", "OnShotGun", nullptr, nullptr);
  side->gunBtn = PowerUpButton(*buttons, *root, "GunBtn", "OnSniperGun", nullptr, nullptr);
  Node* extra = Panel(*buttons, "ExtraButtons", false);  // shown once the level has started
  side->extraBtnsToHide = extra;
  // This button and the arrows button are created active but sit under the hidden ExtraButtons
  // panel, so showing that one panel reveals both.
  side->AirStrikeBtn = PowerUpButton(*extra, *root, "AirStrikeBtn", "OnAirStrike", &side->adBtnAirStrike, &side->airStrikecountDT);
  side->arrowsBtn = PowerUpButton(*extra, *root, "ArrowsBtn", "AttackByArrow", &side->adBtnArrow, &side->arrowcountDT);
  side->machineGunInfo = Panel(*buttons, "MachineGunInfo", false);

  side->tapToZoom = Panel(*root, "TapToZoom", false);
  side->swipeToAim = Panel(*root, "SwipeToAim", false);
  side->releaseToShoot = Panel(*root, "ReleaseToShoot", false);
  side->holdToShoot = Panel(*root, "HoldToShoot", false);

  Node* panel = Panel(*root, "WaveDetails", false);
  side->waveDetails = panel;
  for (int i = 0; i < 3; ++i) {
    Node* row = Panel(*panel, "Row_" + std::to_string(i), false);
    // Entry i of WaveUIDetails is Row_i, holding the row, its icon and its count in that order.
    // Three rows are made, so valid indices are 0 to 2.
    side->WaveUIDetails.push_back({row, scene.CreateNode("Icon", row)->AddComponent<engine::Image>(), Text(*row, "Count")});
  }
  side->levelDetailTxt = Text(*root, "LevelLine");
  Node* health = Panel(*root, "HealthBar", true);
  side->HealthBar = health;
  auto* fill = scene.CreateNode("Fill", health)->AddComponent<engine::Image>();
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  side->healthBar = fill;
  side->healthText = Text(*health, "HealthText");
  side->fadeAnimation = Panel(*root, "HitFlash", false);
  side->playerHitAudioSource = root->AddComponent<engine::AudioSource>();
  // Activating the root at the end would otherwise play the hit sound at once.
  side->playerHitAudioSource->playOnEnable = false;
  side->goldAnim = Panel(*root, "GoldAnimation", false);
  side->distanceDetails = Text(*root, "Distance");
  side->missionMianObject = Panel(*root, "MissionLine", false);
  // The text is parented to the mission line, so missionMianObject has to be assigned first.
  side->missionInfoText = Text(*side->missionMianObject, "MissionText");
  Node* indicators = Panel(*root, "Indicators", true);
  side->indicatorCanvas = indicators->AddComponent<engine::UiCanvas>();

  Node* wait = Panel(*root, "ArrowWait", false);
  auto* countDown = wait->AddComponent<ZRCountDownImage>();
  countDown->timerImage = wait->AddComponent<engine::Image>();
  countDown->timerText = Text(*wait, "Seconds");
  side->arrowWaitObject = wait;
  BuildStrikes(scene, *side);  // the arrow strike, the air-strike rig and their projectiles

  // The background audio source is borrowed from the HUD's node; without a HUD in the scene the
  // reference stays unset.
  if (HudMenuManager* hud = FindInScene<HudMenuManager>(scene)) side->bgAudioSource = hud->GetComponent<engine::AudioSource>();
  WireRig(scene, *side);
  root->SetActive(true);
}

namespace {
// Nothing here uses this object by name. Constructing it is what passes AttachCoverWalker on, so
// it must not be removed as unused.
const PlayerRigExtension coverWalker{&AttachCoverWalker};
}  // namespace

}  // namespace content
