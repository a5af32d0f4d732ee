/*
 * Makes both methods callable by name, which the delayed DeActivate call relies on.
 */
#include "core/MangoCtrl.h"

#include "engine/Node.h"

void MangoCtrl::RegisterMethods(engine::MethodTable& m) {
  m.Add("DestroyMango", &MangoCtrl::DestroyMango);
  m.Add("DeActivate", &MangoCtrl::DeActivate);
}

void MangoCtrl::DeActivate() { node().SetActive(false); }
