/*
 * Turns a collider entering the trigger into a won level at a final point, or elsewhere into
 * attack starts, which need the Jeep tag.
 */
#include "enemies/AttackTrigger.h"

#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "engine/Node.h"
#include "levels/HudMenuManager.h"

void AttackTrigger::OnTriggerBegin(engine::Collider& other) {
  if (isFinalPoint) {
    // Set before GameOver() so the win already stands when it runs.
    MConstants::isPlayerWin = true;
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->GameOver();
    return;
  }
  if (!other.node().CompareTag("Jeep")) return;
  // A copy: an attack start may change what the scene holds.
  const auto animals = animalControllers;
  for (const auto& animal : animals) {
    if (AnimalController* a = animal.Get()) a->StartAttack();
  }
}
