/*
 * Puts the camera straight at its offset from the target on the first frame, then eases position
 * and rotation after each frame; with no target it stays put.
 */
#include "player/first_person/OrbitCamera.h"

#include "engine/Clock.h"

using engine::Vec3;

void OrbitCamera::OnFirstFrame() {
  const engine::Node* followed = target.Get();
  if (!followed) return;
  const Vec3 at = followed->transform.position();
  transform().SetPosition(at + followed->transform.rotation() * offset);
  transform().LookAt(at);
}

void OrbitCamera::OnLateFrame() {
  const engine::Node* followed = target.Get();
  if (!followed) return;
  const float dt = engine::Time::deltaTime();
  const Vec3 at = followed->transform.position();
  const Vec3 wanted = at + followed->transform.rotation() * offset;
  transform().SetPosition(
      Vec3::SmoothDamp(transform().position(), wanted, velocity, smoothTime * dt, engine::Infinity, dt));
  const Vec3 look = at + pivoitOffset - transform().position();
  // A camera exactly on the point looked at has no direction to turn to, so it keeps its rotation.
  if (look.SqrMagnitude() == 0) return;
  transform().SetRotation(engine::Quat::Slerp(transform().rotation(), engine::Quat::LookRotation(look), smoothTime * dt));
}
