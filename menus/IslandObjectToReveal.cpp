/*
 * While in BUILD, each frame lowers the object's progress, hands it to the material and reports a
 * percentage to the controller, until `maxValue` is reached and the island is told. Entering IDLE,
 * or being disabled mid-build, writes the progress to the key-value store and has the controller
 * save its gold. OnCreate has to run before any of this, since the store keys are built from the
 * name it takes.
 */
#include "menus/IslandObjectToReveal.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Renderer.h"
#include "menus/Island.h"
#include "menus/IslandBuildController.h"

namespace {
constexpr const char* kProgressProperty = "_Progress";
engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
}  // namespace

void IslandObjectToReveal::RegisterMethods(engine::MethodTable& m) {
  m.Add("ResetState", &IslandObjectToReveal::ResetState);
  m.Add("SetInitialPercentage", &IslandObjectToReveal::SetInitialPercentage);
}

std::string IslandObjectToReveal::IslandName() const {
  const Island* island = objectIsland.Get();
  return island ? island->islandName : std::string();
}

std::string IslandObjectToReveal::CompletedKey() const { return IslandName() + ObjectName + "cmp"; }
std::string IslandObjectToReveal::ProgressKey() const { return IslandName() + ObjectName + "Progress"; }

void IslandObjectToReveal::ApplyProgress() {
  if (material) material->SetFloat(kProgressProperty, progressValue);
}

void IslandObjectToReveal::OnCreate() {
  ObjectName = node().name;
  // Taken before the stored progress is loaded below, so percentages count from the scene's value;
  // taken afterwards, a resumed build would show 0% again.
  initialValue = std::fabs(progressValue);
  engine::Log::Info("Object Name", initialValue);
  if (!material) {
    if (engine::Renderer* r = renderer ? renderer.Get() : node().GetComponent<engine::Renderer>()) material = r->material();
  }
  progressValue = Store().GetFloat(ProgressKey(), progressValue);
  ApplyProgress();
}

// Works on magnitudes: with a start of -1 and a `maxValue` of -3, a progress of -2 gives (2 - 1) /
// 2 × 100 = 50. Equal magnitudes leave nothing to build and count as 100, which also avoids
// dividing by zero.
int IslandObjectToReveal::Percentage() const {
  const float span = std::fabs(maxValue) - initialValue;
  if (span == 0) return 100;
  return static_cast<int>((std::fabs(progressValue) - initialValue) / span * 100.0f);
}

void IslandObjectToReveal::OnFrame() {
  if (currentState != STATE::BUILD) return;
  progressValue -= speed * engine::Time::deltaTime() * IslandBuildController::OverAllSpeedFactor;
  ApplyProgress();
  IslandBuildController* controller = IslandBuildController::Instance.Get();
  if (controller) controller->OnBuildUpdate(Percentage());
  if (progressValue > maxValue) return;
  // The completed key is set before the island is told; SetState(IDLE) then stores the final
  // progress and saves the store.
  Store().SetInt(CompletedKey(), 1);
  if (Island* island = objectIsland.Get()) island->OnObjectCompleteted();
  SetState(STATE::IDLE);
  if (controller) controller->SendEvent("OBJECT_CMP");
}

void IslandObjectToReveal::OnDisable() {
  if (currentState == STATE::BUILD) StoreProgress();
}

bool IslandObjectToReveal::CheckCompleted() {
  const bool complete = Store().GetInt(CompletedKey()) == 1;
  // The motion is only switched on here, while the extra node follows completion both ways.
  if (engine::Component* motion = autoMoveAndRotate.Get(); motion && complete) motion->SetEnabled(true);
  if (engine::Node* extra = objectToEnableOnComplete.Get()) extra->SetActive(complete);
  return complete;
}

void IslandObjectToReveal::SetState(STATE state) {
  currentState = state;
  if (engine::Animator* a = animator.Get()) a->SetInteger("stateId", static_cast<int>(state));
  if (state == STATE::IDLE) {
    StoreProgress();
  } else if (state == STATE::FROM_ZERO) {
    // Called by name, so ResetState must stay registered in RegisterMethods.
    CallLater("ResetState", kPopSeconds);
  }
}

void IslandObjectToReveal::StoreProgress() {
  Store().SetFloat(ProgressKey(), progressValue);
  // The building kept and the gold spent on it reach the files together.
  Store().Save();
  if (IslandBuildController* controller = IslandBuildController::Instance.Get()) controller->SaveGold();
}

void IslandObjectToReveal::ResetState() {
  if (engine::Animator* a = animator.Get()) a->SetInteger("stateId", 0);
  // A build begun during the pop keeps its BUILD state when this delayed call arrives.
  if (currentState == STATE::FROM_ZERO) currentState = STATE::IDLE;
}

void IslandObjectToReveal::SetInitialPercentage() {
  if (IslandBuildController* controller = IslandBuildController::Instance.Get()) controller->SetInitialPercentage(Percentage());
}
