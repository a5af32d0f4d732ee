#pragma once
// The body of the third-person player of the wave levels: a capsule moved with gravity, turned toward
// its walking direction by a critically damped spring, vaulting low obstacles on its way, and the
// animator hooks the weapons, the cover walker and the player side call. The move input comes from
// ThirdPersonInputs (written by the cover walker), never from the touch controls.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/audio/Audio.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Animator;
class CapsuleMover;
}  // namespace engine
class AnimationIK;
class ThirdPersonInputs;

class ThirdPersonMover : public engine::Component {
  ENGINE_COMPONENT(ThirdPersonMover)
 public:
  // Capsule sizes of the two poses, local metres.
  static constexpr float kCrouchHeight = 0.6f;
  static constexpr float kCrouchCenterY = 0.3f;
  static constexpr float kStandHeight = 1.8f;
  static constexpr float kStandCenterY = 0.93f;

  float MoveSpeed = 2.0f;            ///< walking speed, m/s
  float SprintSpeed = 5.335f;        ///< running speed, m/s
  float RotationSmoothTime = 0.12f;  ///< seconds the facing spring takes to turn
  float SpeedChangeRate = 10.0f;     ///< speed ramp rate, per second

  engine::AudioClipRef LandingAudioClip;                 ///< played by the landing event
  std::vector<engine::AudioClipRef> FootstepAudioClips;  ///< one picked at random per footstep event
  float FootstepAudioVolume = 0.5f;                      ///< 0..1

  float JumpHeight = 1.2f;    ///< metres
  float Gravity = -15.0f;     ///< m/s²
  float JumpTimeout = 0.5f;   ///< seconds on the ground before the next jump
  float FallTimeout = 0.15f;  ///< seconds in the air before the free-fall pose

  bool Grounded = true;           ///< result of the last ground check
  float GroundedOffset = -0.14f;  ///< metres; the check sphere sits this far below the position
  float GroundedRadius = 0.28f;   ///< metres
  uint32_t GroundLayers = engine::LayerMask::Bit(0);  ///< layers the ground check meets (scenery by default)

  engine::Ref<engine::Node> CameraTarget;  ///< what the follow camera aims at
  float TopClamp = 70.0f;                  ///< highest camera-target pitch, degrees
  float BottomClamp = -30.0f;              ///< lowest camera-target pitch, degrees
  float CameraAngleOverride = 0.0f;        ///< degrees added to the camera-target pitch
  bool LockCameraPosition = false;         ///< the look input leaves the camera target alone

  engine::Ref<AnimationIK> _animationIK;  ///< the player's aim IK, off during a vault

  float AutoVaultHeight = 1.2f;          ///< metres of free space needed above the obstacle's face
  float AutoVaultCheckDistance = 0.8f;   ///< metres looked ahead for an obstacle
  float AutoVaultForwardOffset = 0.3f;   ///< metres ahead of the position the look starts
  float AutoVaultMinSpeed = 1.5f;        ///< m/s needed to vault
  uint32_t AutoVaultLayerMask = 0;       ///< layers of vaultable obstacles
  float AutoVaultDuration = 0.6f;        ///< seconds a vault takes

  static void RegisterMethods(engine::MethodTable& m);

  /// Crouched (capsule 0.6 m, centre 0.3 m) or standing (1.8 m, 0.93 m); sets "Crouch" and "CoverId".
  void SetCrouchState(bool crouch, int coverId);
  /// Sets the animator bool "Fire".
  void SetFiring(bool isFiring);
  /// Fires the animator trigger "Reload".
  void OnReloading();
  /// Sets the animator integer "WeaponId".
  void SetWeapon(int weaoinId);
  /// Fires the animator trigger "Hit".
  void OnHit();
  /// Animation event: a footstep sound at the capsule centre when the event's clip weighs above 0.5.
  void OnFootstep();
  /// Animation event: the landing sound at the capsule centre when the event's clip weighs above 0.5.
  void OnLand();

  /// Horizontal speed of the last move, m/s (rounded to 3 decimals while ramping).
  float speed() const { return _speed; }
  /// Speed parameter handed to the animator, m/s.
  float animationBlend() const { return _animationBlend; }
  /// Vertical speed, m/s (up is positive).
  float verticalVelocity() const { return _verticalVelocity; }
  /// True from the start of a vault until it lands.
  bool isAutoVaulting() const { return _isAutoVaulting; }
  /// Where the current (or last) vault lands, world metres.
  engine::Vec3 autoVaultEndPosition() const { return _autoVaultEndPosition; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void AssignAnimationIDs();
  void JumpAndGravity(float dt);
  void GroundedCheck();
  void Move(float dt);
  bool CheckAutoVault();
  void StartAutoVault();
  void UpdateAutoVault(float dt);
  void CameraRotation(float dt);
  bool EventClipCounts() const;
  void PlayEventSound(const engine::AudioClipRef& clip);

  float _cameraTargetYaw = 0;
  float _cameraTargetPitch = 0;
  float _speed = 0;
  float _animationBlend = 0;
  float _targetRotation = 0;
  float _rotationVelocity = 0;
  float _verticalVelocity = 0;
  float _terminalVelocity = 53.0f;
  float _jumpTimeoutDelta = 0;
  float _fallTimeoutDelta = 0;

  int _animIDSpeed = 0;
  int _animIDGrounded = 0;
  int _animIDJump = 0;
  int _animIDFreeFall = 0;
  int _animIDMotionSpeed = 0;
  int _animIDCrouch = 0;
  int _animIDCoverId = 0;
  int _animIDReload = 0;
  int _animIDFire = 0;
  int _animIDWeaponId = 0;
  int _animIDAutoVault = 0;
  int _animIDHit = 0;

  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::CapsuleMover> _controller;
  engine::Ref<ThirdPersonInputs> _input;
  bool _hasAnimator = false;
  static constexpr float _threshold = 0.01f;

  bool _isAutoVaulting = false;
  float _autoVaultTimer = 0;
  engine::Vec3 _autoVaultStartPosition;
  engine::Vec3 _autoVaultEndPosition;
};
