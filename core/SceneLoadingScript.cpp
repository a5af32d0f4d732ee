#include "core/SceneLoadingScript.h"

#include "core/AdController.h"
#include "engine/Engine.h"

void SceneLoadingScript::OnEnable() {
  engine::Ref<SceneLoadingScript> self(this);
  // Through a handle: the handler is removed when this is disabled, but never runs on a dead script.
  handlerId_ = AdController::loadNextScene.Add([self] {
    if (self) self->LoadNextScene();
  });
}

void SceneLoadingScript::OnDisable() {
  AdController::loadNextScene.Remove(handlerId_);
  handlerId_ = 0;
}

void SceneLoadingScript::LoadNextScene() { engine::Scenes::LoadAsync(engine::Scenes::ActiveIndex() + 1); }
