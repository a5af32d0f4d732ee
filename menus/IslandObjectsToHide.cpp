/*
 * Scenery adds itself to the list of the island above it and swaps its renderer between one black
 * material and the set it started with.
 */
#include "menus/IslandObjectsToHide.h"

#include "engine/rendering/Renderer.h"
#include "menus/Island.h"
#include "menus/IslandBuildController.h"

void IslandObjectsToHide::OnCreate() {
  if (Island* island = GetComponentInParent<Island>()) island->islandObjectsToHide.emplace_back(this);
  if (engine::Renderer* r = node().GetComponent<engine::Renderer>()) startMaterial = r->sharedMaterials();
}

void IslandObjectsToHide::ChangeMaterials(bool black) {
  engine::Renderer* r = node().GetComponent<engine::Renderer>();
  if (!r) return;
  if (!black) {
    r->SetSharedMaterials(startMaterial);
    return;
  }
  const IslandBuildController* controller = IslandBuildController::Instance.Get();
  if (!controller || !controller->blackMaterial) return;
  // Keeps the slot count: three starting materials become three black ones. OnCreate must have
  // filled `startMaterial` first.
  r->SetSharedMaterials(std::vector<engine::MaterialRef>(startMaterial.size(), controller->blackMaterial));
}
