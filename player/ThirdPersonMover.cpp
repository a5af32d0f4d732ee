#include "player/ThirdPersonMover.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Physics.h"
#include "player/AnimationIK.h"
#include "player/ThirdPersonInputs.h"

using engine::Mathf::Clamp01;
using engine::Vec3;

namespace {

// The "space above" look starts this far back from the obstacle's face, on the player's side: a ray
// that starts on (or in) a collider does not report it.
constexpr float kVaultFaceClearance = 0.05f;
// A vault lands this far past the obstacle's face and arcs this high above the straight line.
constexpr float kVaultLandingDistance = 1.25f;
constexpr float kVaultArcHeight = 0.6f;
constexpr float kVaultGroundProbe = 10.0f;

// A speed within this of the target (m/s) is taken as the target itself.
constexpr float kSpeedOffset = 0.1f;

float AngleWrap(float angle) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return angle;
}

}  // namespace

void ThirdPersonMover::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnFootstep", &ThirdPersonMover::OnFootstep);
  m.Add("OnLand", &ThirdPersonMover::OnLand);
}

void ThirdPersonMover::OnFirstFrame() {
  if (engine::Node* camTarget = CameraTarget.Get()) _cameraTargetYaw = camTarget->transform.eulerAngles().y;
  _animator = GetComponent<engine::Animator>();
  _hasAnimator = static_cast<bool>(_animator);
  _controller = GetComponent<engine::CapsuleMover>();
  _input = GetComponent<ThirdPersonInputs>();
  if (!_controller) engine::Log::Error("ThirdPersonMover on ", node().name, " has no capsule mover");
  if (!_input) engine::Log::Error("ThirdPersonMover on ", node().name, " has no ThirdPersonInputs");
  AssignAnimationIDs();
  _jumpTimeoutDelta = JumpTimeout;
  _fallTimeoutDelta = FallTimeout;
}

void ThirdPersonMover::AssignAnimationIDs() {
  using engine::Animator;
  _animIDSpeed = Animator::StringToHash("Speed");
  _animIDGrounded = Animator::StringToHash("Grounded");
  _animIDJump = Animator::StringToHash("Jump");
  _animIDFreeFall = Animator::StringToHash("FreeFall");
  _animIDMotionSpeed = Animator::StringToHash("MotionSpeed");
  _animIDCrouch = Animator::StringToHash("Crouch");
  _animIDCoverId = Animator::StringToHash("CoverId");
  _animIDReload = Animator::StringToHash("Reload");
  _animIDFire = Animator::StringToHash("Fire");
  _animIDWeaponId = Animator::StringToHash("WeaponId");
  _animIDAutoVault = Animator::StringToHash("AutoVault");
  _animIDHit = Animator::StringToHash("Hit");
}

void ThirdPersonMover::OnFrame() {
  // The animator may be added or removed at run time (skins swap the model), so look again.
  _animator = GetComponent<engine::Animator>();
  _hasAnimator = static_cast<bool>(_animator);
  if (!_controller || !_input) return;
  const float dt = engine::Time::deltaTime();

  if (!_isAutoVaulting) {
    JumpAndGravity(dt);
    GroundedCheck();
    Move(dt);
    if (CheckAutoVault()) StartAutoVault();
  } else {
    UpdateAutoVault(dt);
  }

  if (_input->crouch) {
    if (_hasAnimator) _animator->SetTrigger(_animIDCrouch);
    _input->crouch = false;
  }
}

void ThirdPersonMover::OnLateFrame() { CameraRotation(engine::Time::deltaTime()); }

void ThirdPersonMover::GroundedCheck() {
  Vec3 p = transform().position();
  Vec3 spherePosition{p.x, p.y - GroundedOffset, p.z};
  Grounded = engine::Physics::AnyOverlapSphere(spherePosition, GroundedRadius, GroundLayers, false);
  if (_hasAnimator) _animator->SetBool(_animIDGrounded, Grounded);
}

void ThirdPersonMover::JumpAndGravity(float dt) {
  if (Grounded) {
    _fallTimeoutDelta = FallTimeout;
    if (_hasAnimator) {
      _animator->SetBool(_animIDJump, false);
      _animator->SetBool(_animIDFreeFall, false);
    }
    // Keeps the capsule pressed onto the ground instead of letting the speed grow without end.
    if (_verticalVelocity < 0.0f) _verticalVelocity = -2.0f;
    if (_input->jump && _jumpTimeoutDelta <= 0.0f) {
      _verticalVelocity = engine::Mathf::Sqrt(JumpHeight * -2.0f * Gravity);
      if (_hasAnimator) _animator->SetBool(_animIDJump, true);
    }
    if (_jumpTimeoutDelta >= 0.0f) _jumpTimeoutDelta -= dt;
  } else {
    _jumpTimeoutDelta = JumpTimeout;
    if (_fallTimeoutDelta >= 0.0f) {
      _fallTimeoutDelta -= dt;
    } else if (_hasAnimator) {
      _animator->SetBool(_animIDFreeFall, true);
    }
    _input->jump = false;
  }
  if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * dt;
}

void ThirdPersonMover::Move(float dt) {
  const engine::Vec2 move = _input->move;
  const bool hasMove = move.SqrMagnitude() >= 1e-10f;
  const float targetSpeed = hasMove ? (_input->sprint ? SprintSpeed : MoveSpeed) : 0.0f;

  const Vec3 velocity = _controller->velocity();
  const float currentHorizontalSpeed = engine::Vec2(velocity.x, velocity.z).Magnitude();
  const float inputMagnitude = _input->analogMovement ? move.Magnitude() : 1.0f;
  const float fraction = Clamp01(dt * SpeedChangeRate);

  if (currentHorizontalSpeed < targetSpeed - kSpeedOffset || currentHorizontalSpeed > targetSpeed + kSpeedOffset) {
    _speed = engine::Mathf::Lerp(currentHorizontalSpeed, targetSpeed * inputMagnitude, fraction);
    _speed = engine::Mathf::Round(_speed * 1000.0f) / 1000.0f;
  } else {
    _speed = targetSpeed;
  }

  _animationBlend = engine::Mathf::Lerp(_animationBlend, targetSpeed, fraction);
  if (_animationBlend < 0.01f) _animationBlend = 0.0f;

  if (hasMove) {
    // The walker hands a world direction on the ground plane, not one relative to the camera.
    _targetRotation = engine::Mathf::Atan2(move.x, move.y) * engine::Rad2Deg;
    float yaw = engine::Mathf::SmoothDampAngle(transform().eulerAngles().y, _targetRotation, _rotationVelocity,
                                               RotationSmoothTime, engine::Infinity, dt);
    transform().SetRotation(engine::Quat::Euler(0.0f, yaw, 0.0f));
  }

  Vec3 targetDirection = engine::Quat::Euler(0.0f, _targetRotation, 0.0f) * Vec3::Forward();
  _controller->Move(targetDirection.Normalized() * (_speed * dt) + Vec3{0.0f, _verticalVelocity, 0.0f} * dt);

  if (_hasAnimator) {
    _animator->SetFloat(_animIDSpeed, _animationBlend);
    _animator->SetFloat(_animIDMotionSpeed, inputMagnitude);
  }
}

bool ThirdPersonMover::CheckAutoVault() {
  if (_isAutoVaulting || !Grounded || _speed < AutoVaultMinSpeed) return false;
  const engine::Transform& t = transform();
  const Vec3 forward = t.forward();
  const Vec3 up = Vec3::Up();

  engine::RayHit face;
  Vec3 origin = t.position() + forward * AutoVaultForwardOffset + up * 0.1f;
  if (!engine::Physics::Ray(origin, forward, face, AutoVaultCheckDistance, AutoVaultLayerMask)) return false;

  // Space above the obstacle: both looks start just outside its face, on the side the player comes
  // from. The upward one finds a ceiling or overhang; the one across the face at the top of the span
  // finds a wall that is taller than the vault height.
  const Vec3 outside = face.point - forward * kVaultFaceClearance + up * 0.1f;
  if (engine::Physics::Ray(outside, up, AutoVaultHeight)) return false;
  if (engine::Physics::Ray(outside + up * AutoVaultHeight, forward, 2.0f * kVaultFaceClearance)) return false;

  _autoVaultEndPosition = face.point + forward * kVaultLandingDistance;
  engine::RayHit ground;
  if (engine::Physics::Ray(_autoVaultEndPosition, Vec3::Down(), ground, kVaultGroundProbe)) {
    _autoVaultEndPosition = ground.point;
  }
  return true;
}

void ThirdPersonMover::StartAutoVault() {
  _autoVaultTimer = 0.0f;
  _isAutoVaulting = true;
  _autoVaultStartPosition = transform().position();
  _controller->SetEnabled(false);
  if (_hasAnimator) _animator->SetTrigger(_animIDAutoVault);
  if (AnimationIK* ik = _animationIK.Get()) ik->SetEnabled(false);
}

void ThirdPersonMover::UpdateAutoVault(float dt) {
  _autoVaultTimer += dt;
  const float t = Clamp01(_autoVaultTimer / AutoVaultDuration);
  const Vec3 line = _autoVaultStartPosition + (_autoVaultEndPosition - _autoVaultStartPosition) * t;
  transform().SetPosition(line + Vec3::Up() * (engine::Mathf::Sin(t * engine::PI) * kVaultArcHeight));
  if (_autoVaultTimer >= AutoVaultDuration) {
    _isAutoVaulting = false;
    _controller->SetEnabled(true);
    _verticalVelocity = 0.0f;
    if (AnimationIK* ik = _animationIK.Get()) ik->SetEnabled(true);
  }
}

void ThirdPersonMover::CameraRotation(float dt) {
  if (_input && _input->look.SqrMagnitude() >= _threshold && !LockCameraPosition) {
    _cameraTargetYaw += _input->look.x * dt;
    _cameraTargetPitch += _input->look.y * dt;
  }
  _cameraTargetYaw = AngleWrap(_cameraTargetYaw);
  _cameraTargetPitch = engine::Mathf::Clamp(AngleWrap(_cameraTargetPitch), BottomClamp, TopClamp);
  if (engine::Node* camTarget = CameraTarget.Get()) {
    camTarget->transform.SetRotation(
        engine::Quat::Euler(_cameraTargetPitch + CameraAngleOverride, _cameraTargetYaw, 0.0f));
  }
}

void ThirdPersonMover::SetCrouchState(bool crouch, int coverId) {
  _animator = GetComponent<engine::Animator>();
  if (engine::Animator* anim = _animator.Get()) {
    anim->SetBool("Crouch", crouch);
    anim->SetInteger("CoverId", coverId);
  }
  engine::CapsuleMover* capsule = GetComponent<engine::CapsuleMover>();
  if (!capsule) return;
  capsule->SetHeight(crouch ? kCrouchHeight : kStandHeight);
  capsule->SetCenter(Vec3{0.0f, crouch ? kCrouchCenterY : kStandCenterY, 0.0f});
}

void ThirdPersonMover::SetFiring(bool isFiring) {
  if (engine::Animator* anim = GetComponent<engine::Animator>()) anim->SetBool("Fire", isFiring);
}

void ThirdPersonMover::OnReloading() {
  if (engine::Animator* anim = GetComponent<engine::Animator>()) anim->SetTrigger("Reload");
}

void ThirdPersonMover::SetWeapon(int weaoinId) {
  if (engine::Animator* anim = GetComponent<engine::Animator>()) anim->SetInteger("WeaponId", weaoinId);
}

void ThirdPersonMover::OnHit() {
  if (engine::Animator* anim = GetComponent<engine::Animator>()) anim->SetTrigger("Hit");
}

void ThirdPersonMover::OnFootstep() {
  if (!EventClipCounts() || FootstepAudioClips.empty()) return;
  PlayEventSound(FootstepAudioClips[engine::Random::Int(0, static_cast<int>(FootstepAudioClips.size()))]);
}

void ThirdPersonMover::OnLand() {
  if (EventClipCounts()) PlayEventSound(LandingAudioClip);
}

bool ThirdPersonMover::EventClipCounts() const {
  // During a cross-fade both clips fire their events; only the one that dominates is heard.
  engine::Animator* anim = GetComponent<engine::Animator>();
  return anim && anim->eventClipWeight() > 0.5f;
}

void ThirdPersonMover::PlayEventSound(const engine::AudioClipRef& clip) {
  if (!clip) return;
  engine::CapsuleMover* capsule = GetComponent<engine::CapsuleMover>();
  Vec3 centre = capsule ? transform().TransformPoint(capsule->center()) : transform().position();
  engine::AudioSource::PlayClipAtPoint(clip, centre, FootstepAudioVolume);
}
