#pragma once
// A slow-motion switch: DoSlowmotion() drops the time scale to `slowdownFactor` and time then comes
// back to normal over `slowdownLength` real seconds, the fixed step following the time scale.
//
// The way back runs only after a slow motion of its own and only while nothing else has set the time
// scale since: a pause, a kill cam or a level start that sets its own time scale keeps it. When the
// way back ends (at normal speed, or when another step took over) the fixed step is the normal one.
#include "engine/Component.h"
#include "engine/Object.h"

class TimeManager : public engine::Component {
  ENGINE_COMPONENT(TimeManager)
 public:
  /// The fixed step at normal speed, seconds.
  static constexpr float kFixedStep = 0.02f;

  static inline engine::Ref<TimeManager> instance;

  float slowdownFactor = 0.05f;
  float slowdownLength = 2;

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  void OnFrame() override;
  void DoSlowmotion();

  /// True while time is on its way back to normal.
  bool recovering() const { return recovering_; }

 private:
  void Finish();

  bool recovering_ = false;
  float lastScale_ = 1;
};
