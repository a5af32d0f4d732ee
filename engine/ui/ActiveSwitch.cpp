/*
 * Switches the target node's active flag through two methods registered by name; each call looks
 * the handle up again, so an empty or destroyed target is logged instead of dereferenced.
 */
#include "engine/ui/ActiveSwitch.h"

#include "engine/Log.h"

namespace engine {

void ActiveSwitch::RegisterMethods(MethodTable& m) {
  m.Add("Show", &ActiveSwitch::Show);
  m.Add("Hide", &ActiveSwitch::Hide);
}

void ActiveSwitch::Show() {
  if (Node* n = target.Get()) {
    n->SetActive(true);
  } else {
    Log::Error("ActiveSwitch ", node().Path(), ": no node to show");
  }
}

void ActiveSwitch::Hide() {
  if (Node* n = target.Get()) {
    n->SetActive(false);
  } else {
    Log::Error("ActiveSwitch ", node().Path(), ": no node to hide");
  }
}

}  // namespace engine
