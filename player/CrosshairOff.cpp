/*
 * Keeps the crosshair's active state opposite to this component's, through its enable and disable
 * callbacks.
 */
#include "player/CrosshairOff.h"

void CrosshairOff::OnEnable() {
  if (engine::Node* crosshair = Crosshair.Get()) crosshair->SetActive(false);
}

void CrosshairOff::OnDisable() {
  if (engine::Node* crosshair = Crosshair.Get()) crosshair->SetActive(true);
}
