/*
 * Switches a canvas between overlay and camera rendering with the component's enabled state,
 * skipping an unset canvas.
 */
#include "menus/MainMenuCameraController.h"

#include "engine/ui/UiCanvas.h"

void MainMenuCameraController::OnEnable() {
  if (canvas) canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
}

void MainMenuCameraController::OnDisable() {
  if (canvas) canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
}
