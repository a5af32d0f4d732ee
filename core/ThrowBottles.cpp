/*
 * Runs as a chain of delayed calls: each throw takes the front bottle, moves it to the thrower,
 * launches it and books the next throw while bottles remain. `isDone` records that the chain has
 * stopped, so a returned bottle can restart it without two chains running at once.
 */
#include "core/ThrowBottles.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/physics/RigidBody.h"

void ThrowBottles::RegisterMethods(engine::MethodTable& m) {
  m.Add("ThrowBottle", &ThrowBottles::ThrowBottle);
  m.Add("InitThwoBottleAgain", &ThrowBottles::InitThwoBottleAgain);
}

// With the defaults 20 - 300 / 2 is -130, which becomes 0, so the draw runs from 0 to 320.
float ThrowBottles::MinForce() const { return std::max(0.0f, bulletSpeed - RandomValue / 2); }

void ThrowBottles::OnFirstFrame() { CallLater("ThrowBottle", timeToThrow); }

void ThrowBottles::ThrowBottle() {
  // Bottles destroyed meanwhile leave the pool.
  std::erase_if(bottles, [](const engine::Ref<engine::RigidBody>& b) { return !b; });
  if (bottles.empty()) {
    isDone = true;
    return;
  }
  engine::RigidBody* bottle = bottles.front().Get();
  bottles.erase(bottles.begin());
  engine::Node& n = bottle->node();
  n.transform.SetPositionAndRotation(transform().position(), transform().rotation());
  n.SetActive(true);
  // Must come before the push, as a kinematic body does not respond to forces.
  bottle->SetKinematic(false);
  bottle->AddForce(n.transform.forward() * engine::Random::Float(MinForce(), MaxForce()));
  if (bottles.empty()) {
    isDone = true;
  } else {
    CallLater("ThrowBottle", timeToThrow);
  }
}

void ThrowBottles::InitThwoBottleAgain() {
  if (!isDone) return;  // the running chain picks the bottle up
  isDone = false;
  CallLater("ThrowBottle", timeToThrow);
}
