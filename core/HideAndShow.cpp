/*
 * Switches the listed nodes off once, skipping references that are empty.
 */
#include "core/HideAndShow.h"

void HideAndShow::OnFirstFrame() {
  for (const auto& object : ToHide) {
    if (engine::Node* n = object.Get()) n->SetActive(false);
  }
}
