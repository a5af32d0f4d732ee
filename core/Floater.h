#pragma once
// A floating pickup: turns about the world's up axis and bobs about where it started.
#include "engine/Component.h"
#include "engine/Math.h"

class Floater : public engine::Component {
  ENGINE_COMPONENT(Floater)
 public:
  float degreesPerSecond = 15;
  float amplitude = 0.5f;
  float frequency = 1;
  engine::Vec3 posOffset{};
  engine::Vec3 tempPos{};

  void OnFirstFrame() override;
  void OnFrame() override;
};
