#pragma once
// The gold label of a coin display: counts like NumberAnimatorScript (a count takes 1 s) and is started
// by CoinHandler once its coin effect has played.
#include <cstdint>

#include "menus/NumberAnimatorScript.h"

class NoIncreamentor : public CoinCounter {
  ENGINE_COMPONENT(NoIncreamentor)
 public:
  NoIncreamentor() : CoinCounter(1.0f) {}

  engine::Ref<engine::Label> goldText;  ///< the gold label

  /// Logs the two numbers, then counts from `initial` to `initial + goldAmount` with the coin sound.
  void AddRemoveGold(int32_t initial, int32_t goldAmount);
  /// Turns counting on with the sound; the amount is not used (start and target stay as they were).
  void AddRemoveGold(int32_t goldAmount);

 protected:
  engine::Label* CounterLabel() const override;
};
