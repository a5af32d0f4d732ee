// The first-person player side of the hunting scenes and of a dinosaur level (see
// FirstPersonPlayerSide.h).
#include "content/FirstPersonPlayerSide.h"

#include <string>
#include <vector>

#include "content/FirstPersonRigTemplate.h"
#include "content/SceneParts.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/input/OnScreenControls.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/input/TouchJoystick.h"
#include "levels/AmmoVideoRefill.h"
#include "levels/HudMenuManager.h"
#include "levels/IndicatorController.h"
#include "levels/LevelsManager.h"
#include "levels/SniperMission.h"
#include "player/PlayerCreator.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"
#include "player/first_person/SmoothMouseLook.h"
#include "player/first_person/ZoomSlider.h"

namespace content {
namespace {

using engine::Node;
using engine::Scene;

template <typename T>
T* FindInScene(Scene& scene) {
  std::vector<T*> found;
  scene.FindAll(found, true);
  return found.empty() ? nullptr : found.front();
}

// The rig's copy, or a bare node standing in for it when the template is missing (logged): the level
// still runs, without a player that can shoot.
Node* PlaceRig(Scene& scene) {
  Node* rig = nullptr;
  if (const Node* tmpl = engine::Assets::Template(kFirstPersonRigTemplate)) {
    rig = engine::Instantiate(*tmpl);
  } else {
    engine::Log::Error("content: no first-person rig template '", kFirstPersonRigTemplate, "'");
  }
  if (!rig) rig = scene.CreateNode(std::string(kFirstPersonPlayerNode));
  rig->name = std::string(kFirstPersonPlayerNode);
  rig->tag = "Player";
  rig->SetActive(false);
  scene.CreateNode("PlayerCreator")->AddComponent<PlayerCreator>()->selectablePlayer = rig;
  return rig;
}

// The scope overlay (the HUD's scope group): shown while the zoom is open, with the slider that sets
// the sniper scopes' field of view.
Node* BuildScopeOverlay(Node& hudRoot, const FirstPersonRigParts& rig) {
  Node* scope = Panel(hudRoot, "ScopeOverlay");
  Node* sliderNode = Panel(*scope, "ZoomSlider", true);
  auto* slider = sliderNode->AddComponent<engine::Slider>();
  auto* zoom = sliderNode->AddComponent<ZoomSlider>();
  zoom->zoomslider = slider;
  slider->AddBinding(sliderNode, "ChangeZoomValue");
  if (rig.slots) {
    for (const auto& weapon : rig.slots->weaponOrder) {
      Node* gun = weapon.Get();
      if (gun && gun->GetComponent<GunScopeZoomValues>()) zoom->Snipers.emplace_back(gun);
    }
  }
  return scope;
}

// The walk controls: the direction buttons and the look stick under one "JoyStick" group, and the run
// button. The sniper mission hides them for the whole level, so the player hunts from where the level
// put them.
void BuildWalkControls(Node& controls, LevelsManager* manager) {
  Node* group = Panel(controls, "JoyStick", true);
  for (const char* button : {"Left", "Right", "Forward", "Back"}) {
    engine::OnScreenControls::AddButton(*Panel(*group, std::string("Button-") + button, true), button);
  }
  Node* stick = Panel(*group, "LookStick", true);
  auto* joystick = stick->AddComponent<engine::TouchJoystick>();
  engine::OnScreenControls::AddPad(*stick, {joystick->horizontalAxis, joystick->verticalAxis});
  if (manager) manager->touchjoyStick = joystick;
  engine::OnScreenControls::AddButton(*Panel(controls, std::string(SniperMission::kRunButtonName), true), "Sprint");
}

// The touch controls of the hunt, beside the HUD's own buttons (pause, thermal).
void BuildTouchControls(Scene& scene, HudMenuManager& hud, Node& controls) {
  if (Node* fire = hud.fireBtn.Get()) engine::OnScreenControls::AddButton(*fire, "Fire");
  engine::OnScreenControls::AddButton(*Panel(controls, "ReloadButton", true), "Reload");
  engine::OnScreenControls::AddPad(*Panel(controls, "LookPad", true), {"Mouse X", "Mouse Y"});
  // The switch between the primary and the secondary gun; the HUD's change-gun hint button (shown by
  // the weapon-switch hint) does the same.
  engine::OnScreenControls::AddButton(*Panel(controls, "SwitchGunButton", true), "Select Next Weapon");
  if (Node* hint = hud.changeGunBtn.Get()) engine::OnScreenControls::AddButton(*hint, "Select Next Weapon");
  // The scope's cancel: the held shot is dropped, the later release does not shoot.
  scene.CreateNode("CancelButton", &controls)->AddComponent<engine::Button>()->AddBinding(&hud.node(), "CancelShooting");
  // The out-of-ammunition dialog: a rewarded video refills both guns, or the player gives up the level.
  if (Node* dialog = hud.outOfAmmoDialouge.Get()) {
    dialog->AddComponent<AmmoVideoRefill>();
    scene.CreateNode("RefillButton", dialog)->AddComponent<engine::Button>()->AddBinding(dialog, "WatchVideoToRefill");
    scene.CreateNode("GiveUpButton", dialog)->AddComponent<engine::Button>()->AddBinding(&hud.node(), "CloseWatchVideoToAddBullets");
  }
}

}  // namespace

void BuildFirstPersonPlayerSide(Scene& scene) {
  HudMenuManager* hud = FindInScene<HudMenuManager>(scene);
  LevelsManager* manager = FindInScene<LevelsManager>(scene);
  Node* rigNode = PlaceRig(scene);
  if (!hud) {
    engine::Log::Error("content: the first-person player side needs the scene's HUD");
    return;
  }
  const FirstPersonRigParts rig = FirstPersonRigPartsOf(*rigNode);
  hud->player = rig.player;
  hud->SmoothMouseLook = rig.look;
  hud->FpsCamera = rig.weaponCamera;

  Node* controls = hud->fireBtn ? hud->fireBtn->parent() : nullptr;
  if (!controls) controls = Panel(hud->node(), std::string(kFirstPersonControls), true);
  hud->UI = {controls, BuildScopeOverlay(hud->node(), rig)};
  BuildTouchControls(scene, *hud, *controls);
  BuildWalkControls(*controls, manager);
  scene.CreateNode("SniperMission")->AddComponent<SniperMission>();
  // The mode indicator of the hunting HUD, which hides itself in the hunting mode.
  Panel(hud->node(), "ModeIndicator", true)->AddComponent<IndicatorController>();

  if (manager) {
    if (rig.weaponCamera) manager->weaponCamera = &rig.weaponCamera->node();
    manager->cfUi = controls;
  }
}

}  // namespace content
