/*
 * Records the starting pose on the first frame, then on each late frame builds a swayed pose from
 * it and moves a fixed share of the way there. Since the goal always derives from the recorded
 * pose, the sway cannot wander off over time.
 */
#include "player/DynamicCameraFocus.h"

#include "engine/Clock.h"
#include "engine/Transform.h"

using engine::Mathf::Cos;
using engine::Mathf::Sin;

void DynamicCameraFocus::OnFirstFrame() {
  initialPosition = transform().position();
  initialRotation = transform().rotation();
}

void DynamicCameraFocus::OnLateFrame() {
  const float t = engine::Time::time();
  const float a = subtleMovementAmount;
  const float m = movementSpeed;
  // x and y trace a circle while z runs at half the rate; at 0.5 radians per second one circle
  // takes about 12.6 s.
  const engine::Vec3 sway{a * Sin(t * m), a * Cos(t * m), a * Sin(t * m * 0.5f)};
  const engine::Vec3 wantedPosition = initialPosition + sway;
  const float r = rotationSpeed;
  const float angle = subtleRotationAmount;
  const engine::Quat wantedRotation = initialRotation * engine::Quat::Euler(angle * Sin(t * r), angle * Cos(t * r), 0);
  // A fixed share per frame, whatever the frame time: the drift is a look, not a simulation.
  const float fraction = engine::Mathf::Clamp01(smoothSpeed);
  engine::Transform& self = transform();
  self.SetPosition(engine::Vec3::Lerp(self.position(), wantedPosition, fraction));
  self.SetRotation(engine::Quat::Lerp(self.rotation(), wantedRotation, fraction));
}
