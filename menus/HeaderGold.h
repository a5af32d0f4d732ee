#pragma once
// The menu header's gold counter for the menu's reward screens: counts from the gold before a grant to
// the gold after it, starting a second after the grant (the coins fly first). The caller pays and
// saves the record itself.
#include <cstdint>

#include "menus/MainMenuManager.h"
#include "menus/NumberAnimatorScript.h"

/// Counts the header's gold from `goldBefore` up by `amount` after 1 s; nothing without a menu scene.
inline void CountHeaderGold(int32_t amount, int32_t goldBefore) {
  MainMenuManager* menu = MainMenuManager::Instance.Get();
  NumberAnimatorScript* counter = menu ? menu->numberAnimatorScript.Get() : nullptr;
  if (!counter || amount == 0) return;  // a count by nothing never ends and keeps the coin sound on
  counter->StartRoutine(counter->AddRemoveGoldByWait(amount, goldBefore, 1));
}
