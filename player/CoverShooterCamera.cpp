/*
 * Places the camera each late frame from the player's yaw, a clamped pitch and two eased offsets,
 * then pulls it in if the segment from pivot to camera hits something. The yaw is reread from the
 * player every frame, so a value written to angleH from outside does not last. The walk and cover
 * methods only record state, which the placement does not read.
 */
#include "player/CoverShooterCamera.h"

#include "engine/Clock.h"
#include "engine/physics/Physics.h"

using engine::Quat;
using engine::Vec3;

namespace {
// A blocked view stops this far in front of what blocks it, metres.
constexpr float kCollisionMargin = 0.2f;
}  // namespace

void CoverShooterCamera::StartMoving(bool moving) {
  isMoving = moving;
  if (!moving) {
    currentCoverType = CoverType::CROUCH_LEFT;
    isInCover = true;
  }
}

void CoverShooterCamera::EnterCover(CoverType coverType) {
  isInCover = true;
  currentCoverType = coverType;
}

void CoverShooterCamera::ExitCover() { isInCover = false; }

void CoverShooterCamera::OnFirstFrame() {
  // Starting at the defaults keeps the camera from easing out of the player's origin on the first
  // frames.
  smoothPivotOffset = defaultPivotOffset;
  smoothCamOffset = defaultCamOffset;
  if (engine::Node* p = player.Get()) angleH = p->transform.eulerAngles().y;
}

void CoverShooterCamera::OnLateFrame() {
  engine::Node* p = player.Get();
  if (!p) return;
  angleH = p->transform.eulerAngles().y;
  angleV = engine::Mathf::Clamp(angleV, minVerticalAngle, maxVerticalAngle);
  const Quat yawRotation = Quat::Euler(0, angleH, 0);
  const Quat aimRotation = Quat::Euler(angleV, angleH, 0);

  const float fraction = engine::Mathf::Clamp01(smoothSpeed * engine::Time::deltaTime());
  smoothPivotOffset = Vec3::Lerp(smoothPivotOffset, defaultPivotOffset, fraction);
  smoothCamOffset = Vec3::Lerp(smoothCamOffset, defaultCamOffset, fraction);

  const Vec3 playerPosition = p->transform.position();
  // The pivot offset turns with yaw only, so pitching swings the camera around the pivot without
  // moving the pivot.
  const Vec3 wanted = playerPosition + yawRotation * smoothPivotOffset + aimRotation * smoothCamOffset;
  const Vec3 lineStart = playerPosition + smoothPivotOffset;
  engine::RayHit hit;
  Vec3 position = wanted;
  if (engine::Physics::Segment(lineStart, wanted, hit)) {
    // Steps back from the hit toward the line's start: a hit 1.5 m along puts the camera at 1.3 m.
    position = hit.point + (lineStart - wanted).Normalized() * kCollisionMargin;
  }
  transform().SetPositionAndRotation(position, aimRotation);
}
