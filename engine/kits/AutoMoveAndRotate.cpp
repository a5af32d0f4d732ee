/*
 * Scales both rates by the chosen frame time; a local move uses the rotation held before this
 * frame's turn.
 */
#include "engine/kits/AutoMoveAndRotate.h"

#include "engine/Clock.h"
#include "engine/Node.h"

namespace engine {

void AutoMoveAndRotate::OnFrame() {
  const float dt = ignoreTimescale ? Time::unscaledDeltaTime() : Time::deltaTime();
  Transform& t = transform();
  const Vec3 step = moveUnitsPerSecond * dt;
  t.SetPosition(t.position() + (moveInWorld ? step : t.rotation() * step));
  t.Rotate(rotateDegreesPerSecond * dt, rotateInWorld);
}

}  // namespace engine
