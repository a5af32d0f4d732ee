#pragma once
// The game's analytics facade: every subsystem reports its events by name here. Events go on to the
// analytics router, which decides where (if anywhere) they are sent.
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/platform/AnalyticsService.h"

class EventAnalyticsScript : public engine::Component {
  ENGINE_COMPONENT(EventAnalyticsScript)
 public:
  /// The facade; set when one is created (a later one replaces it). Test it before sending.
  static inline engine::Ref<EventAnalyticsScript> instance;

  /// Becomes `instance` and takes the events that core/ sends.
  void OnCreate() override;
  /// Stays across scene loads from here on.
  void OnFirstFrame() override;
  void OnDestroy() override;

  /// Sends `name` through the router (nothing when no router exists) and logs it.
  void AddAnalyticsEvent(std::string_view name);
  /// Sends `name` followed directly by `levelNum` in decimal ("level_fail" and 7: "level_fail7").
  void AddAnalyticsEvent(std::string_view name, int levelNum);
  /// Takes a name and a table of values and sends nothing (the callers build the table all the same).
  void AddCustomEvent(std::string_view name, const engine::AnalyticsTable& table);
};
