/*
 * Activates the crosshair on enable and, having no disable handler, leaves it on.
 */
#include "player/CrosshairOn.h"

void CrosshairOn::OnEnable() {
  if (engine::Node* crosshair = Crosshair.Get(); crosshair && !crosshair->activeSelf()) crosshair->SetActive(true);
}
