/*
 * Instantiates the template once, on the first frame; an unset template only logs an error.
 */
#include "core/SceneController.h"

#include "engine/Engine.h"
#include "engine/Log.h"

void SceneController::OnFirstFrame() {
  if (engine::Node* original = sceneTemplate.Get()) {
    engine::Instantiate(*original);
  } else {
    engine::Log::Error("SceneController: no scene template set");
  }
}
