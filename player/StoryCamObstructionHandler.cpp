#include "player/StoryCamObstructionHandler.h"

#include "engine/rendering/Camera.h"
#include "levels/ZrPlayerUIController.h"
#include "player/SeeThrough.h"

void StoryCamObstructionHandler::OnEnable() { HandleObstructions(); }

void StoryCamObstructionHandler::HandleObstructions() {
  StopRoutine(pass);
  pass = StartRoutine(SeeThroughPass());
}

void StoryCamObstructionHandler::RestoreMaterials() { SeeThrough::Restore(hiddenRenderers, hiddenMetarils); }

engine::Routine StoryCamObstructionHandler::SeeThroughPass() {
  RestoreMaterials();
  engine::Camera* cam = storyCamera.Get();
  engine::Node* target = targetTransform.Get();
  if (cam && target) {
    SeeThrough::Hide(cam->transform().position(), target->transform.position(), obstructionLayers, semiMaterial,
                     hiddenRenderers, hiddenMetarils);
  }
  co_await engine::Seconds(hideDuration);
  // The strike's view is over: the player side gives back the controls and the gameplay camera.
  if (ZrPlayerUIController* side = ZrPlayerUIController::instance.Get()) side->node().CallMethod("ResetAfterAirStrike");

  RestoreMaterials();
}
