#pragma once
// The publisher's analytics router: starts the app-analytics service with its crash reporter and sends
// each event to the configured target: the service, the host's own analytics channel, or nowhere.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"

class KeltoAnalysisManager : public engine::Component {
  ENGINE_COMPONENT(KeltoAnalysisManager)
 public:
  /// Where events go (a value of the router's scene object).
  enum class AnalyticsType : int32_t {
    ENGINE = 0,   ///< the host's custom-event channel
    SERVICE = 1,  ///< the app-analytics service
    SOCIAL = 2,   ///< a target without sending code
    NONE = 3,     ///< nothing is sent; "No analytics sent" is logged
  };

  /// The router; set when one is created (a later one replaces it).
  static inline engine::Ref<KeltoAnalysisManager> Instance;

  bool isFirstTime = true;                         ///< the "Game_Version" event is still due
  bool isServiceReady = false;                     ///< the service passed its dependency check
  AnalyticsType analyticsType = AnalyticsType::ENGINE;  ///< target (scene value)

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  /// Starts the service each time the router is enabled, whatever its target.
  void OnEnable() override;
  /// Stays across scene loads from here on.
  void OnFirstFrame() override;

  /// Starts the service's dependency check; its completion switches collection on and, when the
  /// service is available, marks it ready and turns on fatal crash reports. Errors are logged. With
  /// target NONE the service is not started and collection and crash reports are switched off.
  void StartServiceAnalytics();
  /// Runs a service start inside a catch-all: whatever it throws is logged and the game carries on.
  static void GuardStart(const std::function<void()>& start);
  /// A plain event: to the service with target SERVICE once ready; dropped (not queued) before.
  void LogServiceEvent(std::string_view name);
  /// An ad event: host channel "Ads_Analysis" {app version: adType}, or service "Custom_ads" {"Ads"};
  /// then the version event while it is still due.
  void CustomeAdAnalysis(std::string_view adType);
  /// As CustomeAdAnalysis, with the service event named "Ads_Analysis".
  void AdAnalysis(std::string_view adType);
  /// Host channel or service event "Mini_Events" {"Events": eventType}.
  void miniEvents(std::string_view eventType);
  /// Once the service is ready: "Game_Version" {"Version": "V_" + app version}; then no longer due.
  void GameVersion();
  /// Time scale 1 while the game is shown, 0 while it is hidden.
  void OnHideHost(bool isGameShown);
  void StartSocialAnalytics() {}
  void InitCallback() {}

 private:
  void SendAdEvent(std::string_view serviceName, std::string_view adType);
  bool SendToService(std::string_view name, std::string_view parameter, std::string_view value);
};
