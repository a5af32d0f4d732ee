/*
 * A shot sets a recoil rotation; each late frame then moves the bone toward its resting rotation
 * combined with that recoil, while the recoil itself fades to identity.
 */
#include "player/SpineRecoil.h"

#include "engine/Clock.h"
#include "engine/Random.h"

void SpineRecoil::RegisterMethods(engine::MethodTable& m) { m.Add("ApplySpineRecoil", &SpineRecoil::ApplySpineRecoil); }

void SpineRecoil::OnFirstFrame() {
  if (engine::Node* bone = spineBone.Get()) originalSpineRotation = bone->transform.localRotation();
}

void SpineRecoil::ApplySpineRecoil() {
  // Replaces the current recoil instead of adding to it, so rapid shots do not stack.
  currentRecoilRotation = engine::Quat::Euler(-recoilAmount, engine::Random::Float(-5.0f, 5.0f), 0);
}

void SpineRecoil::OnLateFrame() {
  engine::Node* bone = spineBone.Get();
  if (!bone) return;
  const float t = returnSpeed * engine::Time::deltaTime();
  bone->transform.SetLocalRotation(
      engine::Quat::Lerp(bone->transform.localRotation(), originalSpineRotation * currentRecoilRotation, t));
  currentRecoilRotation = engine::Quat::Lerp(currentRecoilRotation, engine::Quat::Identity(), t);
}
