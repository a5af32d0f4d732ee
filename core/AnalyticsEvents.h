#pragma once
// The way out for analytics events sent from core/: core sits below the analytics facade, so the
// facade plugs itself in here when it starts, and until then events are only logged.
#include <functional>
#include <string_view>

class AnalyticsEvents {
 public:
  using Sink = std::function<void(std::string_view name)>;

  /// Sends an event by name through the plugged-in facade (or logs it when none is plugged in).
  static void Send(std::string_view name);
  /// Plugs in the facade's entry; an empty sink unplugs it. Returns the previous sink.
  static Sink SetSink(Sink sink);
};
