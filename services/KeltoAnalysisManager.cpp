#include "services/KeltoAnalysisManager.h"

#include <exception>
#include <string>

#include "core/AdController.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/AnalyticsService.h"

namespace {
constexpr const char* kNoAnalytics = "No analytics sent";
}

void KeltoAnalysisManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnHideHost", &KeltoAnalysisManager::OnHideHost);
  m.Add("StartSocialAnalytics", &KeltoAnalysisManager::StartSocialAnalytics);
  m.Add("InitCallback", &KeltoAnalysisManager::InitCallback);
}

void KeltoAnalysisManager::OnCreate() {
  Instance = this;
  // The ads layer's controller sits below the router; its ad events reach whichever router is current.
  AdController::adAnalysis = [](std::string_view adType) {
    if (KeltoAnalysisManager* router = Instance.Get()) router->AdAnalysis(adType);
  };
}

void KeltoAnalysisManager::OnEnable() { StartServiceAnalytics(); }

void KeltoAnalysisManager::OnFirstFrame() { engine::KeepAcrossScenes(&node()); }

void KeltoAnalysisManager::GuardStart(const std::function<void()>& start) {
  try {
    start();
  } catch (const std::exception& e) {
    engine::Log::Error("Analytics service could not start: ", e.what());
  } catch (...) {
    // The service kit may fail with something that is not a standard error; the game goes on alike.
    engine::Log::Error("Analytics service could not start: unknown error");
  }
}

void KeltoAnalysisManager::StartServiceAnalytics() {
  if (analyticsType == AnalyticsType::NONE) {
    // A router that sends nothing collects nothing: the service is not started, and neither
    // collection nor crash reports are switched on for it.
    GuardStart([] {
      auto& service = engine::AnalyticsService::Current();
      service.SetAnalyticsCollectionEnabled(false);
      service.SetReportUncaughtExceptionsAsFatal(false);
    });
    engine::Log::Info("Analytics target NONE: the analytics service is not started");
    return;
  }
  engine::Ref<KeltoAnalysisManager> self(this);
  GuardStart([self] {
    engine::AnalyticsService::Current().CheckAndFixDependencies([self](int status) {
      // Runs on the main thread, a frame after the check ended; the router may be gone by then.
      auto& service = engine::AnalyticsService::Current();
      service.SetAnalyticsCollectionEnabled(true);
      if (status == 0) {
        if (self) self->isServiceReady = true;
        service.SetReportUncaughtExceptionsAsFatal(true);
      } else {
        engine::Log::Error("Could not resolve all analytics dependencies: ", status);
      }
    });
  });
}

bool KeltoAnalysisManager::SendToService(std::string_view name, std::string_view parameter, std::string_view value) {
  try {
    auto& service = engine::AnalyticsService::Current();
    if (parameter.empty()) {
      service.LogEvent(name);
    } else {
      service.LogEvent(name, parameter, value);
    }
    return true;
  } catch (const std::exception& e) {
    // A failed send costs the event, never the game.
    engine::Log::Error("Analytics event ", name, " failed: ", e.what());
    return false;
  }
}

void KeltoAnalysisManager::LogServiceEvent(std::string_view name) {
  switch (analyticsType) {
    case AnalyticsType::SERVICE:
      if (isServiceReady) SendToService(name, {}, {});
      return;
    case AnalyticsType::NONE:
      engine::Log::Info(kNoAnalytics);
      return;
    case AnalyticsType::ENGINE:
    case AnalyticsType::SOCIAL:
      return;
  }
}

void KeltoAnalysisManager::SendAdEvent(std::string_view serviceName, std::string_view adType) {
  switch (analyticsType) {
    case AnalyticsType::ENGINE:
      engine::CustomEvents::Send("Ads_Analysis", {{engine::Device::Profile().appVersion, std::string(adType)}});
      break;
    case AnalyticsType::NONE:
      engine::Log::Info(kNoAnalytics);
      break;
    case AnalyticsType::SERVICE:
      if (isServiceReady) SendToService(serviceName, "Ads", adType);
      break;
    case AnalyticsType::SOCIAL:
      break;
  }
  if (isFirstTime) GameVersion();
}

void KeltoAnalysisManager::CustomeAdAnalysis(std::string_view adType) { SendAdEvent("Custom_ads", adType); }

void KeltoAnalysisManager::AdAnalysis(std::string_view adType) { SendAdEvent("Ads_Analysis", adType); }

void KeltoAnalysisManager::miniEvents(std::string_view eventType) {
  switch (analyticsType) {
    case AnalyticsType::ENGINE:
      engine::CustomEvents::Send("Mini_Events", {{"Events", std::string(eventType)}});
      break;
    case AnalyticsType::NONE:
      engine::Log::Info(kNoAnalytics);
      break;
    case AnalyticsType::SERVICE:
      if (isServiceReady) SendToService("Mini_Events", "Events", eventType);
      break;
    case AnalyticsType::SOCIAL:
      break;
  }
}

void KeltoAnalysisManager::GameVersion() {
  if (!isServiceReady) return;
  // A failed send leaves the event due, so the next ad event tries again.
  if (SendToService("Game_Version", "Version", "V_" + engine::Device::Profile().appVersion)) isFirstTime = false;
}

void KeltoAnalysisManager::OnHideHost(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }
