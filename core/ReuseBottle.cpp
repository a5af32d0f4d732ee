/*
 * On contact, puts the bottle's rigid body back in the thrower's list before calling
 * InitThwoBottleAgain, so that call already finds it there.
 */
#include "core/ReuseBottle.h"

#include "core/ThrowBottles.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/physics/RigidBody.h"

void ReuseBottle::OnContactBegin(const engine::Contact&) {
  ThrowBottles* thrower = bottlesList.Get();
  if (!thrower) {
    engine::Log::Error("ReuseBottle: no thrower set on ", node().name);
    return;
  }
  thrower->bottles.emplace_back(node().GetComponent<engine::RigidBody>());
  node().SetActive(false);
  thrower->InitThwoBottleAgain();
}
