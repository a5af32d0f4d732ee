/*
 * Keeps one process-wide sink in a function-local static, built on first use, so other statics can
 * plug in or send events during their own initialisation.
 */
#include "core/AnalyticsEvents.h"

#include <utility>

#include "engine/Log.h"

namespace {
AnalyticsEvents::Sink& CurrentSink() {
  static AnalyticsEvents::Sink sink;
  return sink;
}
}  // namespace

void AnalyticsEvents::Send(std::string_view name) {
  if (const Sink& sink = CurrentSink()) {
    sink(name);
  } else {
    engine::Log::Info("Analytics event ", name, " (no analytics facade yet)");
  }
}

AnalyticsEvents::Sink AnalyticsEvents::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }
