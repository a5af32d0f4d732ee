/*
 * Hides the cylinder once the player's collider is still in the line more than kStaySeconds after
 * enterTime, on a valid crossing.
 */
#include "levels/FinishLineController.h"

#include "engine/Clock.h"
#include "engine/physics/Collider.h"
#include "levels/CheckPoint.h"

void FinishLineController::OnTriggerStay(engine::Collider& other) {
  if (!other.node().CompareTag(CheckPoint::kPlayerTag)) return;
  if (engine::Time::time() <= enterTime + kStaySeconds || !isValidFinishLineCrossing) return;
  if (engine::Node* n = cylinder.Get()) n->SetActive(false);
}
