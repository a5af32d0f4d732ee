/*
 * Drives the player from one cover spot to the next and switches poses once there. StartMoving
 * stores the points and the wave, and after a short pause OnFrame feeds move input until the last
 * point is reached. Arrive then either starts LookAtTurn, which ends in StopWalking, or calls
 * StopWalking directly. StopWalking starts the wave's attack, and from then on SetRotation blends
 * between the cover and aim poses. The flags startWalking and waitToMove gate the frame step, and
 * the two routine handles let a new walk or zoom cancel a turn or blend still running.
 */
#include "levels/FollowWayPoints.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "core/MConstants.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "player/AnimationIK.h"
#include "player/CameraController.h"
#include "player/ThirdPersonInputs.h"
#include "player/ThirdPersonMover.h"
#include "player/ZRCover.h"
#include "services/EventAnalyticsScript.h"
#include "services/EventCatalogue.h"

namespace {

using engine::Quat;
using engine::Vec3;

void ShowControls(bool show) {
  if (ZrPlayerUIController* side = ZrPlayerUIController::instance.Get()) side->ShowHideControls(show);
}

}  // namespace

void FollowWayPoints::RegisterMethods(engine::MethodTable& m) {
  m.Add("SetRotation", &FollowWayPoints::SetRotation);
  m.Add("StopWalking", &FollowWayPoints::StopWalking);
  m.Add("OnStartWalk", &FollowWayPoints::OnStartWalk);
}

void FollowWayPoints::OnEnable() { startWalking = false; }

// Null both without a wave and for a wave without a cover, so callers need a single check.
ZRCover* FollowWayPoints::Cover() const {
  ZRWave* wave = currentWave.Get();
  return wave ? wave->zrCover.Get() : nullptr;
}

void FollowWayPoints::SetCamTargetHeight(float height) {
  engine::Node* target = camTarget.Get();
  if (!target) return;
  engine::Vec3 local = target->transform.localPosition();
  local.y = height;
  target->transform.SetLocalPosition(local);
}

void FollowWayPoints::SetSpineIK(bool on) {
  if (AnimationIK* ik = animationIK.Get()) ik->ikSpineactive = on;
}

void FollowWayPoints::StopPoseBlend() {
  StopRoutine(targetMoveSequence);
  targetMoveSequence = {};
}

void FollowWayPoints::StartMoving(std::vector<engine::Ref<engine::Node>> points, ZRWave* wave) {
  // A turn still running for the old cover would take cover at its end and start this wave's attack
  // wherever the player then stands.
  StopRoutine(lookAtSequence);
  lookAtSequence = {};
  waypoints = std::move(points);
  currentWaypointIndex = 0;  // an arrival that turned toward a look-at point left it past the old walk
  waitToMove = true;
  startWalking = true;
  if (CameraController* camera = cameraController.Get()) camera->StartMoving(true);
  // waitToMove stays true until this call fires, so OnFrame feeds no input before then.
  CallLater("OnStartWalk", kStartPause);
  ShowControls(false);
  // Cover() still gives the old cover here because currentWave is replaced only further down;
  // assigning it earlier would snap the player to the new cover's aim pose.
  if (ZRCover* previous = Cover()) {
    // The walk to the next cover starts from the standing aim pose of the old one.
    StopPoseBlend();
    if (engine::Node* aimPose = previous->aimPosPoint.Get()) {
      transform().SetRotation(aimPose->transform.rotation());
      transform().SetPosition(aimPose->transform.position());
    }
    SetSpineIK(false);
  }
  currentWave = wave;
  if (CameraController* camera = cameraController.Get(); camera && wave) camera->runAngle = wave->runAngle;
  if (ThirdPersonMover* mover = thirdPersonMover.Get()) mover->SetCrouchState(false, kNoCover);
  SetCamTargetHeight(camUpPosition);
  // An endless mission skips the walk and takes cover within this call, so currentWave must be set
  // by now. The delayed OnStartWalk then has no effect, as startWalking is already false.
  if (Level* level = LevelsManager::Played(); level && level->isEndlessMission) StopWalking();
}

void FollowWayPoints::OnStartWalk() { waitToMove = false; }

void FollowWayPoints::OnFrame() {
  if (!startWalking || waitToMove) return;
  if (waypoints.empty()) {
    Arrive();
    return;
  }
  const size_t index = static_cast<size_t>(currentWaypointIndex);
  engine::Node* point = index < waypoints.size() ? waypoints[index].Get() : nullptr;
  const Vec3 here = transform().position();
  bool reached = true;  // a point that has gone counts as reached
  if (point) {
    const Vec3 there = point->transform.position();
    // The input is the offset on the ground plane, not normalised: from (2, 0, 3) to a point at
    // (5, 0, 7) it is (3, 4).
    if (ThirdPersonInputs* inputs = thirdPersonInputs.Get()) inputs->MoveInput({there.x - here.x, there.z - here.z});
    // This distance includes height, unlike the input, so a point must also lie within
    // kReachDistance of the player vertically.
    reached = Vec3::Distance(here, there) < kReachDistance;
  }
  if (!reached) return;
  currentWaypointIndex += 1;
  if (static_cast<size_t>(currentWaypointIndex) >= waypoints.size()) Arrive();
}

void FollowWayPoints::Arrive() {
  ZRCover* cover = Cover();
  if (cover && cover->lookAtPoint) {
    // Cleared before the turn starts, or OnFrame would call Arrive again on the next frame and
    // start a second turn.
    startWalking = false;
    if (ThirdPersonInputs* inputs = thirdPersonInputs.Get()) {
      inputs->crouch = true;
      inputs->MoveInput({0, 0});
    }
    lookAtSequence = StartRoutine(LookAtTurn(kLookAtTurnSeconds));
    return;
  }
  // Without way points a cover needs a look-at point; without either the player stays in the walk.
  if (!waypoints.empty()) StopWalking();
}

// Turns the body to the crouch pose's rotation while the camera's yaw turns to the look-at point,
// then snaps to the exact pose and takes cover. A missing pose or look-at point leaves that part
// of the turn at its starting angle.
engine::Routine FollowWayPoints::LookAtTurn(float duration) {
  CameraController* camera = cameraController.Get();
  if (camera) camera->StartMoving(false);
  ZRCover* cover = Cover();
  engine::Node* crouchPose = cover ? cover->playerPoint.Get() : nullptr;
  engine::Node* lookAt = cover ? cover->lookAtPoint.Get() : nullptr;
  const Quat startRotation = transform().rotation();
  const Quat endRotation = crouchPose ? crouchPose->transform.rotation() : startRotation;
  const float startYaw = camera ? camera->yaw : 0.0f;
  float endYaw = startYaw;
  if (lookAt) {
    const Vec3 here = transform().position();
    const Vec3 there = lookAt->transform.position();
    // With x passed before z, yaw 0 points along +z and a point straight along +x gives 90
    // degrees; the factor turns radians into degrees.
    endYaw = engine::Mathf::Atan2(there.x - here.x, there.z - here.z) * 57.29578f;
  }
  // The signed shorter way round: from 350 to 10 degrees it is +20, so the camera does not swing
  // back through 340.
  const float turn = engine::Mathf::DeltaAngle(startYaw, endYaw);
  float elapsed = 0;
  while (elapsed < duration) {
    const float t = elapsed / duration;
    transform().SetRotation(Quat::Slerp(startRotation, endRotation, t));
    if (CameraController* cam = cameraController.Get()) {
      cam->yaw = startYaw + turn * engine::Mathf::Clamp01(t);
      if (ZRWave* wave = currentWave.Get()) cam->pitch = wave->CamPicth;
    }
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The loop spans several frames, so pointers fetched before it may be stale; the cover and its
  // pose are looked up again.
  cover = Cover();
  crouchPose = cover ? cover->playerPoint.Get() : nullptr;
  if (crouchPose) transform().SetPositionAndRotation(crouchPose->transform.position(), crouchPose->transform.rotation());
  if (engine::Node* aim = cover ? cover->aimPoint.Get() : nullptr) aimRotation = aim->transform.rotation();
  crouchRotation = transform().rotation();
  if (CameraController* cam = cameraController.Get(); cam && cover) cam->SetCamera(cover->covercamPoint, Vec3::Zero(), false);
  // Comes last so that the attack starts with the player in the cover pose and the camera already
  // handed its cover view.
  StopWalking();
}

void FollowWayPoints::StopWalking() {
  startWalking = false;
  // SetRotation ignores zooms while this flag is set, so clearing it makes posing possible in the
  // new cover.
  MConstants::isWaveEnd = false;
  if (ThirdPersonInputs* inputs = thirdPersonInputs.Get()) {
    inputs->crouch = true;
    inputs->MoveInput({0, 0});
  }
  currentWaypointIndex = 0;
  ShowControls(true);
  ZRWave* wave = currentWave.Get();
  if (wave) {
    wave->StartAttack();
  } else {
    engine::Log::Error("FollowWayPoints: took cover without a wave");
  }
  ZRCover* cover = Cover();
  if (ThirdPersonMover* mover = thirdPersonMover.Get(); mover && cover) {
    mover->SetCrouchState(true, static_cast<int>(cover->currentCoverType));
  }
  SetCamTargetHeight(camCrouchPosition);
  Level* level = LevelsManager::Played();
  if (level && level->isEndlessMission) {
    engine::Node* rig = node().parent();
    engine::Node* parent = level->EndlessParent.Get();
    if (rig && parent) {
      // The rig keeps its local values under the new parent, and its local position is then
      // replaced, which puts it one unit above the parent's origin.
      rig->SetParent(parent, false);
      rig->transform.SetLocalPosition(Vec3{0, 1, 0});
    }
  }
}

void FollowWayPoints::SetRotation(bool isCrouch) {
  if (MConstants::isWaveEnd || !currentWave) return;
  try {
    ApplyPose(isCrouch);
  } catch (const std::exception& error) {
    // A zoom must never break the level: the fault is logged and reported.
    engine::Log::Error(" Ex ", error.what());
    if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) {
      analytics->AddAnalyticsEvent(EventCatalogue::Exception(MConstants::CurrentLevelNumber));
    }
  }
}

// During a walk neither direction touches the mover's crouch state or the camera; a crouch request
// still switches the spine IK off.
void FollowWayPoints::ApplyPose(bool isCrouch) {
  ZRCover* cover = Cover();
  // SetRotation catches this, and nothing of the pose has changed yet.
  if (!cover) throw std::runtime_error("the wave has no cover spot");
  if (!startWalking) thirdPersonMover->SetCrouchState(isCrouch, static_cast<int>(cover->currentCoverType));
  StopPoseBlend();
  if (!isCrouch) {
    if (startWalking) return;
    targetMoveSequence = StartRoutine(MoveToTarget(cover->aimPosPoint, kPoseBlendSeconds, false));
    cameraController->SetCamera(cover->aimPoint, cover->aimOffset, true);
    return;
  }
  if (!startWalking) {
    cameraController->SetCamera(cover->covercamPoint, Vec3::Zero(), false);
    targetMoveSequence = StartRoutine(MoveToTarget(cover->playerPoint, kPoseBlendSeconds, true));
  }
  // Going down, the IK is off at once; going up, MoveToTarget switches it on only when the blend
  // has ended.
  SetSpineIK(false);
}

// The end pose is copied at the start, so the blend does not follow a target that moves meanwhile.
// A missing target ends the routine before anything changes, the IK included.
engine::Routine FollowWayPoints::MoveToTarget(engine::Ref<engine::Node> target, float duration, bool crouched) {
  engine::Node* pose = target.Get();
  if (!pose) co_return;
  const Vec3 startPosition = transform().position();
  const Quat startRotation = transform().rotation();
  const Vec3 endPosition = pose->transform.position();
  const Quat endRotation = pose->transform.rotation();
  float elapsed = 0;
  while (elapsed < duration) {
    const float t = elapsed / duration;
    transform().SetRotation(Quat::Slerp(startRotation, endRotation, t));
    transform().SetPosition(Vec3::Lerp(startPosition, endPosition, t));
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The loop stops short of t = 1, so the exact pose is set here: with frames of 0.1 s, a 0.25 s
  // blend uses t = 0, 0.4 and 0.8.
  transform().SetPositionAndRotation(endPosition, endRotation);
  SetSpineIK(!crouched);
}
