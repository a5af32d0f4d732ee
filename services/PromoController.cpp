/*
 * Publishes the holder of the promoted games and keeps it across scenes.
 */
#include "services/PromoController.h"

#include "engine/Engine.h"

void PromoController::OnCreate() {
  instance = this;
  engine::KeepAcrossScenes(&node());
}
