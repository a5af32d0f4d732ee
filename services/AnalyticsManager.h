#pragma once
// The ads layer's analytics interface: one persistent instance; its event methods are empty.
#include <string_view>

#include "core/GenericSingletonClass.h"

class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
  ENGINE_COMPONENT(AnalyticsManager)
 public:
  bool TimeSpentAnalytics = true;

  void LevelStarted(int) {}
  void LevelCompleted(int) {}
  void LevelFailed(int) {}
  void CustomEvent(std::string_view) {}
};
