/*
 * Ties one node's visibility to this component's enabled state.
 */
#include "menus/StartMenuCtrl.h"

#include "engine/Node.h"

void StartMenuCtrl::OnEnable() {
  if (Smoke) Smoke->SetActive(true);
}

void StartMenuCtrl::OnDisable() {
  if (Smoke) Smoke->SetActive(false);
}
