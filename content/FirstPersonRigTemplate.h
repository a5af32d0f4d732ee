#pragma once
// The first-person player rig of the hunting and survival scenes: the player's capsule with its input
// and pickup trigger, the view with its look, the main camera with the weapon holder (empty hands and
// eleven guns, slot = gun id + 1, the first seven the armory's guns in record order), the weapon
// camera, the visible body, the pain and death fades and the bullet-mark pool; and the pickup
// templates of every gun and of health. A scene places the rig and binds the HUD's FpsCamera to the
// weapon camera and its `player` to the player.
#include <string>

namespace engine {
class Camera;
class Node;
}  // namespace engine
class FirstPersonPlayer;
class FirstPersonWeaponSlots;
class InputControl;
class SmoothMouseLook;

namespace content {

/// Template key of the rig.
inline constexpr const char* kFirstPersonRigTemplate = "FirstPersonPlayer";
/// Template key of the health pickup (a level's HealthItem).
inline constexpr const char* kFirstPersonHealthPickupTemplate = "FirstPersonHealthPickup";
/// Guns in the holder; gun id = slot - 1.
inline constexpr int kFirstPersonGuns = 11;
/// Template key prefix of a gun's weapon pickup, followed by the gun id ("FirstPersonGunPickup3").
inline constexpr const char* kFirstPersonGunPickupPrefix = "FirstPersonGunPickup";
/// Height of the view above the player's feet, metres.
inline constexpr float kFirstPersonEyeHeight = 1.6f;

/// The parts of a built rig.
struct FirstPersonRigParts {
  engine::Node* root = nullptr;          ///< "FirstPersonPlayer" (layer 11): what a scene places
  FirstPersonPlayer* player = nullptr;
  InputControl* input = nullptr;
  SmoothMouseLook* look = nullptr;       ///< on "MouseLook"
  engine::Node* camera = nullptr;        ///< "MainCamera"
  FirstPersonWeaponSlots* slots = nullptr;
  engine::Camera* weaponCamera = nullptr;  ///< "WeaponCamera": the HUD's FpsCamera
};

/// Builds the rig under `root`.
FirstPersonRigParts BuildFirstPersonRig(engine::Node& root);
/// The parts of a copy of the rig (found by their names and components); empty parts when absent.
FirstPersonRigParts FirstPersonRigPartsOf(engine::Node& root);
/// The template key of gun `gunId`'s pickup.
std::string FirstPersonGunPickupKey(int gunId);

}  // namespace content
