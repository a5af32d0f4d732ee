#pragma once
// The first-person look of the hunting scenes: the input's look deltas, times the sensitivity, turn
// the view within 36 degrees either side of its start direction and 85 degrees up or down, with the
// weapon's kick on top; the view eases toward the wanted rotation unless the player has just moved.
// The view can be locked (tutorial and level-3 views) and turned automatically toward the next
// survival point. Nothing moves while the game is paused (the cursor is then released).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/kits/firstperson/KitLook.h"

class InputControl;
class FirstPersonPlayer;

class SmoothMouseLook : public engine::KitLook {
  ENGINE_COMPONENT(SmoothMouseLook)
 public:
  /// Seconds after the player moved during which the view takes its rotation at once.
  static constexpr float kMovedSnapSeconds = 0.1f;

  /// The player's look; set when it starts.
  static inline engine::Ref<SmoothMouseLook> instance;

  float sensitivity = 4;     ///< look sensitivity as set (settings slider, HUD resume)
  float sensitivityAmt = 4;  ///< the sensitivity in use
  float rotationX = 0;       ///< yaw from the look input, degrees
  float desiredHorizontalRotation = 0;  ///< yaw asked for, degrees (kept within the yaw limits)
  float rotationY = 0;       ///< pitch, degrees
  float minimumX = -36;      ///< yaw limits, degrees from the start direction
  float maximumX = 36;
  float minimumY = -85;      ///< pitch limits, degrees
  float maximumY = 85;
  float horizontalInput = 0; ///< the clamped yaw in use, degrees
  float inputY = 0;          ///< pitch with kick, degrees
  float horizontalDelta = 0; ///< yaw change of this frame, degrees
  float smoothSpeed = 0.35f; ///< easing toward the wanted rotation
  engine::Quat baseRotation;  ///< the parent's rotation at start, roll dropped
  engine::Quat xQuaternion;
  engine::Quat yQuaternion;
  bool tempraryLock = false;  ///< look input is ignored
  engine::Vec3 targetDir;     ///< toward the automatic turn's target

  engine::Ref<engine::Node> playerObj;      ///< from the main camera's kit camera controller
  engine::Ref<InputControl> input;
  engine::Ref<FirstPersonPlayer> player;

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  void OnFrame() override;

  /// The angle taken modulo 360 (folded back once more beyond +-360), then clamped.
  static float ClampAngle(float angle, float min, float max);
  /// The tutorial's locked view.
  void SetCameraTutorialTarget();
  /// Level 3's locked view.
  void Level3CameraLock();
  /// Sets the yaw limits back to +-36 degrees.
  void SetHorizonalAxis();
  /// Starts the automatic walk and turn toward `target` (a survival stage change).
  void SetDirectionToTarget(engine::Node* target);

 private:
  void Lock(float yaw, float pitch);
};
