#pragma once
// Gold labels that count from one value to another with a coin sound while a grant or a purchase
// changes the player's gold. They only animate the number: the code that pays or spends changes the
// record and saves it itself.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class AudioSource;
class Label;
}  // namespace engine

/// One frame of a count from `initial` toward `desired` at `rate` shares of the whole change per second
/// over `deltaTime` seconds. Returns true when the count has reached its target, `current` then being
/// exactly `desired`. A count that lands exactly on its target (or starts there) is finished too.
bool AdvanceCoinCount(float& current, float initial, float desired, float rate, float deltaTime);

/// The counting shared by the gold labels: start and target, the rate and the coin sound.
class CoinCounter : public engine::Component {
 public:
  float currentNumber = 0;                   ///< the value shown
  float initialNumber = 0;                   ///< the value at the start of the count
  float _desiredNumber = 0;                  ///< the value to reach
  bool _startAddingCoins = false;            ///< counting is on
  float coinsAnimationTime;                  ///< share of the whole change covered per second
  engine::Ref<engine::AudioSource> CoinSound;  ///< played while counting; optional

  /// One counting step while counting is on; the label shows the value truncated to a whole number.
  void OnFrame() override;

 protected:
  explicit CoinCounter(float rate) : coinsAnimationTime(rate) {}
  /// Start and target of a count from `initial` by `amount` (counting is not turned on).
  void SetCount(int32_t initial, int32_t amount);
  /// Turns counting on and plays the coin sound when it is set and not already playing.
  void StartCounting();
  /// The label the count writes to (nullptr: none).
  virtual engine::Label* CounterLabel() const = 0;
};

class NumberAnimatorScript : public CoinCounter {
  ENGINE_COMPONENT(NumberAnimatorScript)
 public:
  NumberAnimatorScript() : CoinCounter(2.0f) {}  // a count takes 0.5 s

  engine::Ref<engine::Label> goldTextGui;  ///< the gold label

  /// The label shows the record's gold.
  void SetInitialGold();
  /// Counts from `initialAmount` to `initialAmount + amountToAdd` starting now, with the coin sound.
  void AddRemoveGold(int32_t amountToAdd, int32_t initialAmount);
  /// For the caller to start: sets the same start and target at once, waits `waitTime` seconds of game
  /// time, then turns counting on with the sound.
  engine::Routine AddRemoveGoldByWait(int32_t amountToAdd, int32_t initialAmount, float waitTime);

  static void RegisterMethods(engine::MethodTable& m);

 protected:
  engine::Label* CounterLabel() const override;
};
