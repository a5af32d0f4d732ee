#pragma once
// The third-person player rig of the wave levels: the body with its capsule, mover, animator, aim IK
// and the outfit the record selects, the follow camera with its zoom, and the crosshair canvas.
// Builders of other files extend it (the weapons add their models, crosshair images and controller)
// through PlayerRigExtension.
#include <functional>

namespace engine {
class Animator;
class Node;
class UiRect;
}  // namespace engine
class AnimationIK;
class CameraController;
class CameraZoomInOut;
class ThirdPersonInputs;
class ThirdPersonMover;
class ZRCrossHairController;

namespace content {

/// Template key of the rig.
inline constexpr const char* kPlayerRigTemplate = "PlayerRig_ThirdPerson";
/// Layer of the player's body (enemy fire that meets a "Flesh" collider here hurts the player).
inline constexpr int kPlayerBodyLayer = 11;

/// How each outfit (an entry of the record's tops, by index) dresses the player's model.
struct OutfitLook {
  const char* name;  ///< names the outfit's material "PlayerSkin_<name>"
  bool back;         ///< the body's back piece shows
  bool shirt;        ///< the shirt shows
};
inline constexpr OutfitLook kOutfitLooks[] = {
    {"FieldJacket", true, true},
    {"DesertCamo", true, false},
    {"UrbanVest", false, true},
    {"GhillieTop", true, true},
};

/// The parts of a built rig that extensions fill in.
struct PlayerRigParts {
  engine::Node* root = nullptr;            ///< "PlayerRig": what the placer moves to the spawn point
  engine::Node* body = nullptr;            ///< "ThirdPersonPlayer" (tag "Flesh"): capsule, mover, animator, aim IK
  ThirdPersonMover* mover = nullptr;
  ThirdPersonInputs* inputs = nullptr;
  engine::Animator* animator = nullptr;
  AnimationIK* ik = nullptr;
  engine::Node* cameraTarget = nullptr;    ///< "PlayerCameraRoot"
  engine::Node* weaponHolder = nullptr;    ///< "Weapons" under the right hand: weapon models go here
  engine::Node* aimTarget = nullptr;       ///< "ChestAimTarget": the crosshair's aim point
  engine::Node* camera = nullptr;          ///< "PlayerCamera"
  CameraController* follow = nullptr;
  CameraZoomInOut* zoom = nullptr;
  engine::Node* canvas = nullptr;          ///< "PlayerCanvas": crosshair images go here
  ZRCrossHairController* crosshair = nullptr;
  engine::UiRect* defaultCrosshair = nullptr;  ///< "Crosshair": the image the controller starts with
};

/// Builds the rig under `root` and returns its parts (the registered template also runs the extensions).
PlayerRigParts BuildThirdPersonRig(engine::Node& root);

/// Registers, at static-initialisation time, a step that adds to every rig built for kPlayerRigTemplate.
struct PlayerRigExtension {
  explicit PlayerRigExtension(std::function<void(PlayerRigParts&)> extend);
};

}  // namespace content
