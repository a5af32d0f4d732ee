/*
 * Eases the camera toward a place behind the followed node each late frame, whereas a new target
 * makes it jump there and redoes the see-through hiding. Two flags, cleared on enabling, limit the
 * switch to pointB and the hit sound to once per activation.
 */
#include "player/ZRCameraFollow.h"

#include "engine/Clock.h"
#include "engine/rendering/MeshRenderer.h"
#include "player/SeeThrough.h"
#include "player/ZRDropArrow.h"

using engine::Vec3;

void ZRCameraFollow::OnEnable() {
  isSoundPlayed = false;
  isFocusingOnTargetB = false;
}

void ZRCameraFollow::OnDisable() { SeeThrough::Restore(hiddenRenderers, hiddenMetarils); }

void ZRCameraFollow::SetTarget(engine::Node* newTarget) {
  target = newTarget;
  if (!newTarget) return;
  const engine::Transform& t = newTarget->transform;
  // The offset turns with the target: an unrotated target at (10, 1, 0) with the default offset
  // puts the camera at (10, 3, -6).
  transform().SetPosition(t.position() + t.rotation() * offset);
  transform().LookAt(t.position());
  SeeThrough::Restore(hiddenRenderers, hiddenMetarils);
  SeeThrough::Hide(transform().position(), t.position(), obstructionLayers, semiMaterial, hiddenRenderers, hiddenMetarils);
}

void ZRCameraFollow::OnLateFrame() {
  if (target && !isFocusingOnTargetB) {
    if (engine::Node* b = pointB.Get()) {
      if (Vec3::Distance(target->transform.position(), b->transform.position()) < switchDistance) {
        SetTarget(b);
        isFocusingOnTargetB = true;
      }
      // After the switch above, target is already pointB, so the distance is zero and a sound not
      // yet played starts now.
      if (!isSoundPlayed && Vec3::Distance(target->transform.position(), b->transform.position()) < kHitSoundDistance) {
        isSoundPlayed = true;
        if (ZRDropArrow* strike = dropArrow.Get()) strike->PlayHitSound();
      }
    }
  }
  engine::Node* followed = target.Get();
  if (!followed) return;
  const float dt = engine::Time::deltaTime();
  const engine::Transform& t = followed->transform;
  const Vec3 wanted = t.position() + t.rotation() * offset;
  // At followSpeed 5 a 0.02 s frame closes a tenth of the gap; a 0.3 s frame gives 1.5, clamped to
  // 1.
  transform().SetPosition(Vec3::Lerp(transform().position(), wanted, engine::Mathf::Clamp01(followSpeed * dt)));
  const Vec3 look = t.position() - transform().position();
  if (look.SqrMagnitude() > 0) {
    transform().SetRotation(engine::Quat::Slerp(transform().rotation(), engine::Quat::LookRotation(look), rotationSpeed * dt));
  }
}
