/*
 * Turns look input and weapon kick into the view's rotation once a frame. OnFrame adds the input
 * to the yaw and pitch fields, clamps them, builds one quaternion for each and applies both on top
 * of baseRotation, which OnFirstFrame must have stored. The lock methods write the same fields and
 * stop the input, so a locked view takes the same path to the screen. While MConstants::AutoRotate
 * is set, that path is bypassed and the view looks straight at the survival manager's next point.
 */
#include "player/first_person/SmoothMouseLook.h"

#include <cmath>

#include "core/MConstants.h"
#include "engine/Clock.h"
#include "engine/input/Cursor.h"
#include "engine/kits/firstperson/KitCamera.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"
#include "levels/SurvivalLevelsManager.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/InputControl.h"

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kTutorialYaw = -10;
constexpr float kTutorialPitch = 5;
constexpr float kLevel3Yaw = -10.7f;
constexpr float kLevel3Pitch = -12;
constexpr float kDefaultYawLimit = 36;
constexpr float kTargetTooClose = 0.00001f;  // metres

void ShowCursor(bool show) {
  engine::Cursor::SetVisible(show);
  engine::Cursor::SetLockState(show ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
}

Quat WithoutRoll(const Quat& q) {
  const Vec3 e = q.EulerAngles();
  return Quat::Euler(e.x, e.y, 0);
}

}  // namespace

void SmoothMouseLook::RegisterMethods(engine::MethodTable& m) {
  m.Add("SetCameraTutorialTarget", &SmoothMouseLook::SetCameraTutorialTarget);
  m.Add("Level3CameraLock", &SmoothMouseLook::Level3CameraLock);
  m.Add("SetHorizonalAxis", &SmoothMouseLook::SetHorizonalAxis);
}

// References already set in the scene are kept; the lookup fills only empty ones. The base
// rotation is taken once, so a parent that turns later does not shift the yaw limits.
void SmoothMouseLook::OnFirstFrame() {
  if (engine::KitCamera* camera = engine::KitCamera::Main()) playerObj = camera->playerObj;
  if (engine::Node* p = playerObj.Get()) {
    if (!input) input = p->GetComponent<InputControl>();
    if (!player) player = p->GetComponent<FirstPersonPlayer>();
  }
  if (auto* body = GetComponent<engine::RigidBody>()) {
    body->SetConstraints(body->constraints() | engine::FreezeRotation);
  }
  const engine::Node* parent = node().parent();
  baseRotation = WithoutRoll(parent ? parent->transform.rotation() : Quat::Identity());
  sensitivityAmt = sensitivity;
  ShowCursor(false);
  instance = this;
  tempraryLock = false;
  // This flag lives outside the object, so a value left by an earlier scene would otherwise keep
  // OnFrame from reading the look input.
  MConstants::AutoRotate = false;
}

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
  angle = std::fmod(angle, 360.0f);
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return engine::Mathf::Clamp(angle, min, max);
}

void SmoothMouseLook::OnFrame() {
  const float timeScale = engine::Time::timeScale();
  const float smoothDelta = engine::Time::smoothDeltaTime();
  // Leaving here also protects the easing below, which divides by the time scale.
  if (timeScale == 0 || smoothDelta == 0) {
    ShowCursor(true);
    return;
  }
  ShowCursor(false);
  // Holds the yaw from before this frame's input until the difference is taken further down.
  horizontalDelta = rotationX;

  if (MConstants::AutoRotate) {
    const SurvivalLevelsManager* survival = SurvivalLevelsManager::instance.Get();
    if (const engine::Node* next = survival ? survival->nextPoint.Get() : nullptr) {
      transform().LookAt(next->transform.position(), Vec3::Up());
    }
    // Returns even without a next point, so the view then holds still and look input stays unread.
    return;
  }

  const InputControl* in = input.Get();
  const float lookX = in ? in->lookX : 0.0f;
  const float lookY = in ? in->lookY : 0.0f;
  if (!tempraryLock) {
    if (!dzAiming) {
      // A look value of 2 at sensitivity 4 and time scale 0.5 turns the view by 4 degrees.
      const float yaw = lookX * sensitivityAmt * timeScale;
      // The yaw asked for stays within the limits, so turning back from a limit turns the view at once.
      rotationX = engine::Mathf::Clamp(rotationX + yaw, minimumX, maximumX);
      desiredHorizontalRotation = engine::Mathf::Clamp(desiredHorizontalRotation + yaw, minimumX, maximumX);
      const float pitch = lookY * sensitivityAmt * timeScale;
      rotationY += invertVerticalLook ? -pitch : pitch;
    }
    // When this frame's pitch input is large enough, the kick is folded into the pitch: with a
    // limit of 85 and an input step of 80, a kick above 5 is moved over. The sum of the two stays
    // the same, so the fold itself does not make the view jump.
    if (maximumY - lookY * sensitivityAmt * timeScale < recoilY) {
      rotationY += recoilY;
      recoilY = 0;
    }
    if (maximumX - lookX * sensitivityAmt * timeScale < recoilX) {
      rotationX += recoilX;
      recoilX = 0;
    }
  }

  horizontalInput = engine::Mathf::Clamp(desiredHorizontalRotation, minimumX, maximumX);
  // The limits shift by the kick so that pitch plus kick stays within them: with a kick of 3, a
  // pitch of 84 is cut to 82 and the sum is 85.
  rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
  inputY = recoilY + rotationY;
  // Kick and aim angle are added after the clamp, so they can carry the view past the yaw limit:
  // 36 with a kick of 2 gives 38.
  xQuaternion = Quat::AngleAxis(horizontalInput + recoilX + aimAngle, Vec3::Up());
  yQuaternion = Quat::AngleAxis(rotationY + recoilY, Vec3::Left());
  horizontalDelta = engine::Mathf::DeltaAngle(horizontalDelta, horizontalInput);
  if (thirdPerson) return;

  const Quat target = baseRotation * xQuaternion * yQuaternion;
  Quat turned = target;
  if (engine::Time::time() - playerMovedTime > kMovedSnapSeconds) {
    // At a smoothed frame time of 1/60 s and time scale 1, the step is 0.35 of the remaining turn.
    // Dividing by the time scale keeps that share in slow motion: 1/120 s at scale 0.5 also gives
    // 0.35.
    turned = Quat::Slerp(transform().rotation(), target, smoothSpeed * smoothDelta * 60.0f / timeScale);
  }
  // Easing between two level rotations can tilt the view on the way, so the roll is removed again.
  transform().SetRotation(WithoutRoll(turned));
}

void SmoothMouseLook::Lock(float yaw, float pitch) {
  // The view turns by the wanted yaw, so the lock sets it as well as the raw yaw.
  rotationX = yaw;
  desiredHorizontalRotation = yaw;
  rotationY = pitch;
  tempraryLock = true;
}

void SmoothMouseLook::SetCameraTutorialTarget() { Lock(kTutorialYaw, kTutorialPitch); }

void SmoothMouseLook::Level3CameraLock() { Lock(kLevel3Yaw, kLevel3Pitch); }

void SmoothMouseLook::SetHorizonalAxis() {
  minimumX = -kDefaultYawLimit;
  maximumX = kDefaultYawLimit;
}

// The yaw is measured from the z axis toward x, so a direction of equal x and z gives 45 degrees.
// A target practically at the camera gives a zero direction and yaw 0; without a target or camera
// the previous direction is used. The automatic walk and turn start in each of these cases.
void SmoothMouseLook::SetDirectionToTarget(engine::Node* target) {
  const engine::Camera* camera = engine::Camera::main();
  if (target && camera) {
    const Vec3 to = target->transform.position() - camera->transform().position();
    targetDir = to.Magnitude() < kTargetTooClose ? Vec3::Zero() : to.Normalized();
  }
  rotationX = std::atan2(targetDir.x, targetDir.z) * engine::Rad2Deg;
  MConstants::AutoMove = true;
  MConstants::AutoRotate = true;
  if (InputControl* in = input.Get()) in->sprintHold = true;
}
