/*
 * Looks up the animator and two bones once, then works at two points of the frame. The IK pass
 * writes hand goals into the animator, while the late frame turns the chest or head bone directly.
 * The three flags decide what runs, and without an animator neither step does anything.
 */
#include "player/AnimationIK.h"

#include "engine/animation/Animator.h"

using engine::AvatarIKGoal;

void AnimationIK::OnFirstFrame() {
  animator = GetComponent<engine::Animator>();
  if (!animator) return;
  if (engine::Transform* chest = animator->GetBoneTransform(engine::HumanBone::Chest)) chestBone = &chest->node();
  if (engine::Transform* head = animator->GetBoneTransform(engine::HumanBone::Head)) headBone = &head->node();
}

void AnimationIK::OnLateFrame() {
  if (!animator) return;
  if (ikSpineactive) {
    // A missing bone or target ends the step here; the head aim is not tried as a fallback while
    // the chest aim is on.
    if (!chestBone || !target) return;
    engine::Transform& chest = chestBone->transform;
    chest.LookAt(target->transform.position());
    // LookAt has just set the rotation afresh, so the offset is applied once per frame and does
    // not build up.
    chest.SetRotation(chest.rotation() * engine::Quat::Euler(offset));
  } else if (isHeadIK) {
    if (!headBone || !headTarget) return;
    headBone->transform.LookAt(headTarget->transform.position());
  }
}

void AnimationIK::OnIKPass(int /*layer*/) {
  engine::Animator* anim = animator.Get();
  if (!anim || !anim->enabled()) return;
  if (!ikActive) {
    // Runs on every pass while the hands are off, because weights written by an earlier pass would
    // otherwise keep pulling them to the old grips.
    ReleaseHands();
    return;
  }
  anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
  anim->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1);
  if (engine::Node* left = IKPoints.leftHand.Get()) {
    anim->SetIKPosition(AvatarIKGoal::LeftHand, left->transform.position());
    anim->SetIKRotation(AvatarIKGoal::LeftHand, left->transform.rotation());
  }
  if (engine::Node* right = IKPoints.rightHand.Get()) {
    anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    anim->SetIKRotationWeight(AvatarIKGoal::RightHand, 1);
    anim->SetIKPosition(AvatarIKGoal::RightHand, right->transform.position());
    anim->SetIKRotation(AvatarIKGoal::RightHand, right->transform.rotation());
  }
}

void AnimationIK::OnDisable() {
  // The animator keeps goals between passes and a disabled component gets no pass, so the hands are
  // let go here (a vault switches this component off and expects free hands until it lands).
  ReleaseHands();
}

void AnimationIK::ReleaseHands() {
  engine::Animator* anim = animator.Get();
  if (!anim) return;
  for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
    // Only the weights are cleared; the goal poses stay as last written and are refreshed when the
    // hands take hold again.
    anim->SetIKPositionWeight(goal, 0);
    anim->SetIKRotationWeight(goal, 0);
  }
}
