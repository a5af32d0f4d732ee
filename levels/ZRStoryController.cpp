#include "levels/ZRStoryController.h"

#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "engine/physics/Collider.h"
#include "levels/HudMenuManager.h"
#include "levels/ZrPlayerUIController.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

}  // namespace

void ZRStoryController::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnUpAnimationComplete", &ZRStoryController::OnUpAnimationComplete);
  m.Add("OnDownAnimationComplete", &ZRStoryController::OnDownAnimationComplete);
}

void ZRStoryController::OnTriggerBegin(engine::Collider& other) {
  auto* animal = other.node().GetComponentInParent<AnimalController>(true);
  if (!animal || targetObject) return;
  targetObject = animal;
  animal->PauseTweenOnArrow();
  SetShown(storyObject, true);
  // The cut-scene plays where the animal stopped.
  const engine::Vec3 at = animal->transform().position();
  const engine::Vec3 own = transform().position();
  transform().SetPosition({at.x, own.y, at.z});
  SetShown(enemyObject, false);
  if (ZrPlayerUIController* waveHud = ZrPlayerUIController::instance.Get()) waveHud->ShowHideMainCamera(false);
  SetShown(storyCamera, true);
}

void ZRStoryController::OnUpAnimationComplete() {
  if (AnimalController* animal = targetObject.Get()) animal->node().SetActive(false);
  SetShown(enemyObject, true);
}

void ZRStoryController::OnDownAnimationComplete() {
  // A level that ended while the story played (a win, the clock, the player's death) keeps its
  // result, and its end screens keep the screen: the view stays as the end left it (the HUD turns the
  // gameplay camera off for the end screens; a strike under way gives back its own controls).
  const bool ended = MConstants::isGameOver;
  if (!ended) {
    MConstants::LevelFailReason = kFailReason;
    MConstants::isPlayerWin = false;
    if (ZrPlayerUIController* waveHud = ZrPlayerUIController::instance.Get()) {
      waveHud->ShowHideMainCamera(true);
      waveHud->ShowHideControls(true);
    }
  }
  if (AnimalController* animal = targetObject.Get()) animal->isPausedForceFully = false;
  SetShown(storyCamera, false);
  SetShown(storyObject, false);
  targetObject = nullptr;
  if (ended) return;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->GameOver();
}
