/*
 * Passes a move to the current physics world; a mover that is not registered logs an error and
 * touches nothing.
 */
#include "engine/physics/CapsuleMover.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

uint32_t CapsuleMover::Move(Vec3 delta) {
  if (!isRegistered()) {
    Log::Error("Move called on the capsule mover of ", node().Path(), ", which is not active");
    return CollidedNone;
  }
  return PhysicsWorld::Current().MoveCapsule(*this, delta);
}

}  // namespace engine
