#pragma once
// Circles the world origin about the world's up axis at 20 degrees a second.
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Node.h"

class Example : public engine::Component {
  ENGINE_COMPONENT(Example)
 public:
  void OnFrame() override { transform().RotateAround({0, 0, 0}, engine::Vec3::Up(), 20 * engine::Time::deltaTime()); }
};
