/*
 * Works out the height from the recorded start each frame, so the bob cannot drift; frequency 1
 * gives a full cycle every two seconds.
 */
#include "core/Floater.h"

#include <cmath>
#include <numbers>

#include "engine/Clock.h"
#include "engine/Node.h"

void Floater::OnFirstFrame() { posOffset = transform().position(); }

void Floater::OnFrame() {
  transform().Rotate({0, engine::Time::deltaTime() * degreesPerSecond, 0}, true);
  tempPos = posOffset;
  tempPos.y += amplitude * std::sin(engine::Time::fixedTime() * std::numbers::pi_v<float> * frequency);
  transform().SetPosition(tempPos);
}
