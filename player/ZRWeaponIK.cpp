/*
 * Enabling a weapon model overwrites the grip held by the aim IK, so the latest one wins.
 */
#include "player/ZRWeaponIK.h"

#include "engine/Log.h"

void ZRWeaponIK::OnEnable() {
  AnimationIK* ik = animationIK.Get();
  if (!ik) {
    engine::Log::Error("ZRWeaponIK on '", name(), "' has no AnimationIK to hand its grip to");
    return;
  }
  ik->IKPoints = IKPoints;
  ik->ikActive = ikActive;
}
