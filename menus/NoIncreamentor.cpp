/*
 * Counts its own gold label with the stepping and sound of CoinCounter.
 */
#include "menus/NoIncreamentor.h"

#include "engine/Log.h"
#include "engine/ui/Label.h"

// The start value comes first here, while NumberAnimatorScript::AddRemoveGold takes the amount
// first; both are int32_t, so swapped arguments still compile.
void NoIncreamentor::AddRemoveGold(int32_t initial, int32_t goldAmount) {
  engine::Log::Info(" initial", initial, "goldAmount ", goldAmount);
  SetCount(initial, goldAmount);
  StartCounting();
}

void NoIncreamentor::AddRemoveGold(int32_t /*goldAmount*/) { StartCounting(); }

engine::Label* NoIncreamentor::CounterLabel() const { return goldText.Get(); }
