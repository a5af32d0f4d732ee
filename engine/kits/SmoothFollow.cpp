#include "engine/kits/SmoothFollow.h"

#include "engine/Clock.h"
#include "engine/Node.h"

namespace engine {

void SmoothFollow::OnLateFrame() {
  Node* t = target.Get();
  if (!t) return;
  const float dt = Time::deltaTime();
  Transform& self = transform();
  const Vec3 goal = t->transform.position();
  // Heading and height each close a share of their gap per frame, so the follower trails behind
  // turns and climbs instead of being bolted to the target.
  float heading = Mathf::LerpAngle(self.eulerAngles().y, t->transform.eulerAngles().y, rotationDamping * dt);
  float y = Mathf::Lerp(self.position().y, goal.y + height, heightDamping * dt);
  Vec3 behind = Quat::Euler(0, heading, 0) * Vec3::Forward() * distance;
  Vec3 place = goal - behind;
  place.y = y;
  self.SetPosition(place);
  self.LookAt(goal);
}

}  // namespace engine
