#include "services/EventAnalyticsScript.h"

#include <string>

#include "core/AnalyticsEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/KeltoAnalysisManager.h"

void EventAnalyticsScript::OnCreate() {
  instance = this;
  // core/ sits below this facade; its events reach whichever facade is current.
  AnalyticsEvents::SetSink([](std::string_view name) {
    if (instance) {
      instance->AddAnalyticsEvent(name);
    } else {
      engine::Log::Info("Analytics event ", name, " (no analytics facade)");
    }
  });
}

void EventAnalyticsScript::OnFirstFrame() { engine::KeepAcrossScenes(&node()); }

void EventAnalyticsScript::OnDestroy() {
  // The sink reads `instance`, which reads as absent once this facade is gone; the last facade to go
  // takes the sink with it so that core/ falls back to logging.
  if (!instance || instance.Get() == this) AnalyticsEvents::SetSink({});
}

void EventAnalyticsScript::AddAnalyticsEvent(std::string_view name) {
  if (KeltoAnalysisManager::Instance) KeltoAnalysisManager::Instance->LogServiceEvent(name);
  engine::Log::Info(name);
}

void EventAnalyticsScript::AddAnalyticsEvent(std::string_view name, int levelNum) {
  AddAnalyticsEvent(std::string(name) + std::to_string(levelNum));
}

void EventAnalyticsScript::AddCustomEvent(std::string_view, const engine::AnalyticsTable&) {}
