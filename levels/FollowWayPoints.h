#pragma once
// The player's walker between cover spots, on the body of the third-person rig. When a wave begins it
// runs the player along the wave's way points by feeding the mover's move input, turns the player and
// the camera toward the cover's look-at point, puts the player into the crouched cover pose and starts
// the wave's attack. In cover, each zoom switches between the crouched cover pose and the standing aim
// pose with a short blend, handing the camera between its cover and aim views and switching the
// spine IK.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class AnimationIK;
class CameraController;
class ThirdPersonInputs;
class ThirdPersonMover;
class ZRCover;
class ZRWave;

class FollowWayPoints : public engine::Component {
  ENGINE_COMPONENT(FollowWayPoints)
 public:
  /// Metres from a way point at which the walk heads for the next one.
  static constexpr float kReachDistance = 1.0f;
  /// Seconds of a walk's start during which no input is fed.
  static constexpr float kStartPause = 0.1f;
  /// Seconds of the turn toward the cover's look-at point.
  static constexpr float kLookAtTurnSeconds = 0.5f;
  /// Seconds of a blend between the cover pose and the aim pose.
  static constexpr float kPoseBlendSeconds = 0.25f;
  /// Cover kind given to the mover while standing (no cover).
  static constexpr int kNoCover = 10;

  std::vector<engine::Ref<engine::Node>> waypoints;  ///< points of the current walk
  int32_t currentWaypointIndex = 0;                  ///< index of the point walked to
  engine::Ref<ThirdPersonInputs> thirdPersonInputs;  ///< the mover's input holder
  engine::Ref<ThirdPersonMover> thirdPersonMover;    ///< the third-person mover
  engine::Ref<CameraController> cameraController;    ///< follow camera
  engine::Ref<ZRWave> currentWave;                   ///< the wave whose cover the player walks to or holds
  engine::Ref<engine::Node> camTarget;               ///< camera target on the player
  float camUpPosition = 1.82f;                       ///< local height of camTarget while walking, metres
  float camCrouchPosition = 1.54f;                   ///< local height of camTarget in cover, metres
  engine::Quat crouchRotation;                       ///< the rig's rotation on arrival in cover
  engine::Quat aimRotation;                          ///< rotation of the cover's aim point on arrival
  engine::Ref<AnimationIK> animationIK;              ///< the player's IK (spine aim while standing)

  static void RegisterMethods(engine::MethodTable& m);

  /// No walk is under way.
  void OnEnable() override;
  /// Feeds the move input toward the current way point while walking.
  void OnFrame() override;

  /// Begins a walk along `points` to the cover of `wave`.
  void StartMoving(std::vector<engine::Ref<engine::Node>> points, ZRWave* wave);
  /// Takes cover and starts the wave's attack.
  void StopWalking();
  /// Cover pose (`isCrouch`, the camera zoomed out) or standing aim pose (zoomed in).
  void SetRotation(bool isCrouch);
  /// Ends the input pause at the start of a walk (called by name).
  void OnStartWalk();

  /// A walk is under way.
  bool isWalking() const { return startWalking; }

 private:
  ZRCover* Cover() const;
  void Arrive();
  void SetCamTargetHeight(float height);
  void SetSpineIK(bool on);
  void StopPoseBlend();
  void ApplyPose(bool isCrouch);
  engine::Routine LookAtTurn(float duration);
  engine::Routine MoveToTarget(engine::Ref<engine::Node> target, float duration, bool crouched);

  bool startWalking = false;
  bool waitToMove = false;
  engine::RoutineHandle targetMoveSequence;
  engine::RoutineHandle lookAtSequence;  ///< the running turn toward a cover's look-at point
};
