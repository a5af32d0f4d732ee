#pragma once
// The level clock of the gameplay scenes. Once the briefing has closed and play has started it counts
// the seconds of play each physics step: a timed level shows the time left and fails when it runs
// out, any other level shows the time played. It also keeps the record's best time.
#include <string>

#include "core/MConstants.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Label.h"

class Timer : public engine::Component {
  ENGINE_COMPONENT(Timer)
 public:
  /// Fail reason of an expert level whose time ran out.
  static constexpr const char* kExpertTimeUpReason = "Time's Up, You're too slow";

  /// The scene's clock; set when it is created (the last one created wins).
  static inline engine::Ref<Timer> Instance;

  engine::Ref<engine::Label> timerLabel;  ///< the clock on the HUD
  float time = 0;      ///< seconds of play counted so far
  float tempTime = 0;  ///< the value shown: time left on a timed level, else `time`, seconds

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override { Instance = this; }
  /// A new level: the time-out flag and the clock's start flag are cleared.
  void OnFirstFrame() override;
  /// The clock step.
  void OnFixedStep() override;

  /// Starts the count again, so a timed level has its full time once more.
  void resetTime();
  /// The best time of the record (raised to this level's time when that is longer) as "mm : ss";
  /// "00:00" without a player-data holder.
  std::string getTime();

  /// `seconds` as "mm : ss": whole minutes and whole seconds, each at least two digits.
  static std::string Format(float seconds);
};
