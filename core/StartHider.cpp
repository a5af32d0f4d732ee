/*
 * Deactivates its node on entry by a collider tagged "PlayerCollider"; others are ignored.
 */
#include "core/StartHider.h"

#include "engine/Node.h"
#include "engine/physics/Collider.h"

void StartHider::OnTriggerBegin(engine::Collider& other) {
  if (other.node().tag == "PlayerCollider") node().SetActive(false);
}
