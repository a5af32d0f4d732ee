/*
 * Drives the cycle of stages. StartNextLevel swaps the active stage and schedules MoveToNextPoint,
 * while the newly activated stage schedules its own spawning and reports back through
 * StageSpawned, which unlocks the next change.
 */
#include "levels/SurvivalLevelsManager.h"

#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "player/first_person/InputControl.h"
#include "player/first_person/SmoothMouseLook.h"

void SurvivalLevelsManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("StartNextLevel", &SurvivalLevelsManager::StartNextLevel);
  m.Add("MoveToNextPoint", &SurvivalLevelsManager::MoveToNextPoint);
}

// Gives null for an index outside the list, which covers the initial leftStage_ of -1, and callers
// must check for it.
SurvivalLevel* SurvivalLevelsManager::Stage(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= survivalLevels.size()) return nullptr;
  return survivalLevels[static_cast<size_t>(index)].Get();
}

void SurvivalLevelsManager::OnCreate() {
  // Taken before the stage is activated, because the stage's OnEnable looks up the ring through
  // it.
  instance = this;
  changing_ = false;
  if (SurvivalLevel* stage = Stage(currentSurvivalLevel)) {
    stage->node().SetActive(true);
  } else {
    engine::Log::Error("SurvivalLevelsManager: no stage ", currentSurvivalLevel, " to start the ring on");
  }
}

void SurvivalLevelsManager::OnFirstFrame() {
  MConstants::AutoMove = false;
  if (InputControl* input = InputControl::instance.Get()) input->sprintHold = false;
}

void SurvivalLevelsManager::StartNextLevel() {
  // One change per reached target: the target stays at 0 or below until the new stage spawns, and
  // every kill meanwhile would skip a stage and send the walk again.
  if (changing_) return;
  changing_ = true;
  leftStage_ = currentSurvivalLevel;
  ++stagesAdvanced_;
  currentSurvivalLevel += 1;
  // Wraps by the constant, not by the list's size: with a maximum of 5, stage 4 is followed by
  // stage 0.
  if (currentSurvivalLevel >= MConstants::SurvivalMaxLevels) currentSurvivalLevel = 0;
  for (const auto& stage : survivalLevels) {
    if (SurvivalLevel* s = stage.Get()) s->node().SetActive(false);
  }
  if (SurvivalLevel* stage = Stage(currentSurvivalLevel)) {
    stage->node().SetActive(true);
  } else {
    engine::Log::Error("SurvivalLevelsManager: no stage ", currentSurvivalLevel, " in the ring");
    // No stage will call StageSpawned in this case, so the lock is released here; otherwise the
    // ring could never change again.
    changing_ = false;
  }
  CallLater("MoveToNextPoint", kMoveDelay);
}

void SurvivalLevelsManager::MoveToNextPoint() {
  SmoothMouseLook* look = SmoothMouseLook::instance.Get();
  if (look) look->tempraryLock = true;
  engine::Node* point = nextPoint.Get();
  if (point) {
    // Arms the point's trigger, which SurvivalCheckPoint switches off on arrival.
    if (auto* box = point->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
  } else {
    engine::Log::Error("SurvivalLevelsManager: no next point to walk to");
  }
  if (look) look->SetDirectionToTarget(point);
  if (SurvivalLevel* left = Stage(leftStage_)) left->DestroyAnimals();
}
