/*
 * Eases the camera toward a pose built from the target's position, yaw, pitch and the offset of
 * the current view. StartMoving and SetCamera only change state, which OnLateFrame turns into
 * movement. The starting target is remembered so that a run can return to it after SetCamera has
 * pointed elsewhere.
 */
#include "player/CameraController.h"

#include "engine/Clock.h"

using engine::Vec3;

void CameraController::OnFirstFrame() { pTarget = target; }

void CameraController::StartMoving(bool moving) {
  if (moving && pTarget) target = pTarget;
  if (engine::Node* t = target.Get()) yaw = t->transform.eulerAngles().y;
  isMoving = moving;
  // With a yaw of 90 and a width of 160 the window is 10 to 170.
  minYawAngle = yaw - maxViewAngle / 2.0f;
  maxYawAngle = yaw + maxViewAngle / 2.0f;
}

void CameraController::SetCamera(engine::Ref<engine::Node> newCamTarget, Vec3 newAimOffset, bool isAim) {
  target = newCamTarget;
  isInAim = isAim;
  if (isAim) aimOffset = newAimOffset;
}

void CameraController::OnLateFrame() {
  engine::Node* t = target.Get();
  if (!t) return;
  pitch = engine::Mathf::Clamp(pitch, minPitchAngle, maxPitchAngle);
  if (isMoving) {
    pitch = 0;
    offset = kRunOffset;
    yaw = t->transform.eulerAngles().y + runAngle;
    smoothSpeed = 10;
  } else {
    smoothSpeed = 5;
  }
  desiredOffset = (isInAim && !isMoving) ? aimOffset + aimOffsetAdjustment : offset;

  const engine::Quat desiredRotation = engine::Quat::Euler(pitch, yaw, 0);
  const Vec3 desiredPosition = t->transform.position() + desiredRotation * desiredOffset;
  // At rate 5 a frame of 0.02 s covers a tenth of the remaining way.
  const float fraction = smoothSpeed * engine::Time::deltaTime();
  engine::Transform& self = transform();
  self.SetPosition(Vec3::Lerp(self.position(), desiredPosition, fraction));
  self.SetRotation(engine::Quat::Slerp(self.rotation(), desiredRotation, fraction));
}
