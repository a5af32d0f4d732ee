/*
 * Reverses the rotator from a tagged contact or a call by name; without a rotator both do nothing.
 */
#include "core/ReverseMovement.h"

#include "engine/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"

void ReverseMovement::RegisterMethods(engine::MethodTable& m) { m.Add("ReveseRoatation", &ReverseMovement::ReveseRoatation); }

void ReverseMovement::OnContactBegin(const engine::Contact& contact) {
  if (contact.collider && contact.collider->node().tag == "ReversCollider") ReveseRoatation();
}

void ReverseMovement::ReveseRoatation() {
  if (engine::AutoMoveAndRotate* rotator = autoMoveAndRotate.Get()) {
    // Negating keeps the speed: 30 becomes -30, and a second call makes it 30 again.
    rotator->rotateDegreesPerSecond = rotator->rotateDegreesPerSecond * -1.0f;
  }
}
