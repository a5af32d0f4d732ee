/*
 * Animates a gold label from a start value to a target. SetCount stores both ends, StartCounting
 * turns counting on with the sound, and OnFrame then steps the number through AdvanceCoinCount
 * until that reports the end. SetCount has to come first, or the ends of the previous count are
 * used.
 */
#include "menus/NumberAnimatorScript.h"

#include <cmath>

#include "core/PlayerDataController.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Label.h"

bool AdvanceCoinCount(float& current, float initial, float desired, float rate, float deltaTime) {
  // The count ends on reaching its target, not only on passing it: a step that lands exactly on the
  // target would otherwise leave the count (and its sound) running for ever.
  if (current == desired) return true;
  if (desired > initial) {
    // The step is a share of the whole change, so the duration does not depend on the amount: from
    // 100 to 300 at rate 2 with frames of 0.1 s, each step adds about 40 and the count takes about
    // 0.5 s.
    current += rate * deltaTime * (desired - initial);
    if (current < desired) return false;
  } else if (desired < initial) {
    current -= rate * deltaTime * (initial - desired);
    if (current > desired) return false;
  }
  // An overshoot is cut back to the target here, and so is a differing current value when start
  // and target are equal.
  current = desired;
  return true;
}

void CoinCounter::OnFrame() {
  if (!_startAddingCoins) return;
  if (AdvanceCoinCount(currentNumber, initialNumber, _desiredNumber, coinsAnimationTime, engine::Time::deltaTime())) {
    if (CoinSound && CoinSound->isPlaying()) CoinSound->Stop();
    _startAddingCoins = false;
  }
  // Written on the finishing frame too, so the label does not stay one step short of the target.
  if (engine::Label* label = CounterLabel()) label->text = engine::ToText(static_cast<int64_t>(std::trunc(currentNumber)));
}

void CoinCounter::SetCount(int32_t initial, int32_t amount) {
  initialNumber = currentNumber = static_cast<float>(initial);
  _desiredNumber = static_cast<float>(initial) + static_cast<float>(amount);  // no int overflow
}

void CoinCounter::StartCounting() {
  _startAddingCoins = true;
  if (CoinSound && !CoinSound->isPlaying()) CoinSound->Play();
}

void NumberAnimatorScript::RegisterMethods(engine::MethodTable& m) {
  m.Add("SetInitialGold", &NumberAnimatorScript::SetInitialGold);
}

void NumberAnimatorScript::SetInitialGold() {
  if (!PlayerDataController::Instance) {
    engine::Log::Error("NumberAnimatorScript: no player data to show");
    return;
  }
  // Only the text changes; a running count writes over it on its next frame.
  if (goldTextGui) goldTextGui->text = engine::ToText(PlayerDataController::Instance->playerData.PlayerGold);
}

void NumberAnimatorScript::AddRemoveGold(int32_t amountToAdd, int32_t initialAmount) {
  SetCount(initialAmount, amountToAdd);
  StartCounting();
}

engine::Routine NumberAnimatorScript::AddRemoveGoldByWait(int32_t amountToAdd, int32_t initialAmount, float waitTime) {
  // The ends are set before the wait, but the label keeps its text until counting is on. If a
  // count is already running, it heads for the new target without waiting.
  SetCount(initialAmount, amountToAdd);
  co_await engine::Seconds{waitTime};
  StartCounting();
}

engine::Label* NumberAnimatorScript::CounterLabel() const { return goldTextGui.Get(); }
