/*
 * Swings a pivot as a function of game time, then turns the pose it stopped in into a gauge angle
 * for listeners. OnFrame moves the pivot only while canRotate is set; Stop clears the flag and
 * EnableRotation sets it again.
 */
#include "menus/Needle.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/Node.h"

void Needle::RegisterMethods(engine::MethodTable& m) {
  m.Add("Stop", &Needle::Stop);
  m.Add("EnableRotation", &Needle::EnableRotation);
}

void Needle::OnFirstFrame() { canRotate = true; }

float Needle::SwingAngle(float time) const {
  // A saw wave folded in two: the pivot sweeps from +maxAngle to -maxAngle and back once every
  // maxAngle / rotationSpeed seconds, at constant speed.
  const float a = std::fmod(time * rotationSpeed, maxAngle);
  // With maxAngle 90, a = 0 gives s = 90 and a result of +90, a = 22.5 gives 67.5 and 0, and a =
  // 45 gives 45 and -90.
  const float s = std::max(a, maxAngle - a);
  return 4.0f * (s - 0.75f * maxAngle);
}

void Needle::OnFrame() {
  if (!canRotate) return;
  engine::Node* pivot = parent.Get();
  if (!pivot) return;
  // The angle depends on absolute time, so after a stop the pivot jumps to the current phase
  // instead of going on from where it stood.
  pivot->transform.SetLocalRotation(engine::Quat::Euler(0, 0, SwingAngle(engine::Time::time())));
}

void Needle::Stop() {
  canRotate = false;
  const float angle = GetAngle();
  if (onNeedleStopped.listenerCount() > 0 || !onNeedleStopped.bindings().empty()) onNeedleStopped.Invoke(angle);
}

void Needle::EnableRotation() { canRotate = true; }

float Needle::GetAngle() const {
  const engine::Node* pivot = parent.Get();
  if (!pivot) return 0;
  const engine::Vec3 toPivot = pivot->transform.position() - transform().position();
  // Below this distance there is no usable direction, and normalizing would divide by almost zero.
  const engine::Vec3 d = toPivot.Magnitude() > 1e-5f ? toPivot.Normalized() : engine::Vec3::Zero();
  float angle = 2.0f * maxAngle - engine::Vec3::SignedAngle(engine::Vec3::Right(), d, engine::Vec3::Back());
  if (angle == 360.0f) angle = 0;
  return angle;
}
