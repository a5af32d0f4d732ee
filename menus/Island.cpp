/*
 * Works out an island's state from the stored keys and its objects, and shows or hides its parts
 * to match. CheckCompleted is the centre: it locks the island behind the previous one, or picks
 * the first unfinished object as the current one and hands it to the build controller.
 * OnObjectCompleteted runs it again after each object and stores the completion once nothing is
 * left to build.
 */
#include "menus/Island.h"

#include "engine/KeyValueStore.h"
#include "menus/IslandBuildController.h"
#include "menus/IslandObjectToReveal.h"
#include "menus/IslandObjectsToHide.h"
#include "menus/ZRMissionManager.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

}  // namespace

bool Island::CheckCompleted() {
  // This reads the flag left by the previous island's own last check, so that island has to be
  // checked first.
  if (const Island* previous = previousIsland.Get(); previous && !previous->isIslandCompleted) {
    canBuild = false;
    for (const auto& object : islandObjects) {
      if (object) SetShown(object->mainObject, false);
    }
    for (const auto& scenery : islandObjectsToHide) {
      if (scenery) scenery->ChangeMaterials(true);
    }
    return false;
  }
  // Taken as complete until an unfinished object turns up below, so an island with no objects
  // counts as complete.
  isIslandCompleted = true;
  canBuild = true;
  for (const auto& scenery : islandObjectsToHide) {
    if (scenery) scenery->ChangeMaterials(false);
  }
  if (engine::KeyValueStore::Instance().GetInt(CompletedKey()) == 1) {
    for (const auto& object : islandObjects) {
      if (!object) continue;
      object->CheckCompleted();
      SetShown(object->mainObject, true);
    }
    return true;
  }
  currentIslandObject = nullptr;
  // With the first of three objects done, the first and second are shown, the second becomes
  // current and the third stays hidden.
  for (const auto& object : islandObjects) {
    if (!object) continue;
    if (object->CheckCompleted()) {
      SetShown(object->mainObject, true);
    } else if (!currentIslandObject) {
      currentIslandObject = object;
      SetShown(object->mainObject, true);
    } else {
      SetShown(object->mainObject, false);
    }
  }
  if (currentIslandObject) {
    isIslandCompleted = false;
    // The controller ignores this call unless this island is its current one.
    if (IslandBuildController* controller = buildController.Get()) controller->SetCurrentObject(this, false);
    currentIslandObject->SetInitialPercentage();
  }
  return isIslandCompleted;
}

void Island::OnObjectCompleteted() {
  // If objects remain, CheckCompleted has already moved on to the next one and there is nothing
  // more to do.
  if (!CheckCompleted()) return;
  engine::KeyValueStore::Instance().SetInt(CompletedKey(), 1);
  engine::KeyValueStore::Instance().Save();
  IslandBuildController* controller = buildController.Get();
  if (controller) {
    controller->SetStopVyWait();
    controller->OnBuildUp();
    controller->OnIslandBuildComplteted(true);
    controller->SendEvent(islandName + "CMP");
  }
  ZRMissionManager::SaveMissionData(MISSIONS::BUILD_ISLAND);
}

void Island::HideIsland() {
  for (const auto& object : islandObjects) {
    if (object) SetShown(object->mainObject, false);
  }
}

// Resets only the values in memory and on the materials; the stored keys are deleted by
// IslandBuildController::OnReset.
void Island::ResetIsland() {
  for (const auto& object : islandObjects) {
    if (!object) continue;
    object->progressValue = object->initialValue;
    if (object->material) object->material->SetFloat("_Progress", object->progressValue);
  }
}
