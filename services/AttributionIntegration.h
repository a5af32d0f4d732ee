#pragma once
// The bridge to the attribution SDK: starts it once the ads kit is ready, with the kit's GDPR answer,
// and forwards every paid ad impression as one revenue record. A persistent singleton: the first
// bridge stays across scene loads, a later one destroys itself.
//
// The SDK starts only with the user's consent: when the ads kit reports a refusal the bridge stays
// off and hands the SDK nothing, impressions included, until a later ready report carries consent.
// The app key is a setting (device setting "attribution.app_key" over the scene value) and never
// reaches the log; attribution answers are logged by key only, as their values may carry identifiers.
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "services/AdAttribution.h"

class AttributionIntegration : public engine::Component, public AdAttribution {
  ENGINE_COMPONENT(AttributionIntegration)
 public:
  /// Device setting that replaces the scene's app key.
  static constexpr const char* kAppKeySetting = "attribution.app_key";

  static inline engine::Ref<AttributionIntegration> _instance;
  /// The bridge, or nullptr.
  static AttributionIntegration* Instance() { return _instance.Get(); }

  std::string appKey;        ///< 16 lower-case hexadecimal digits (setting)
  bool enableLogging = false;
  int attWaitInterval = 0;   ///< tracking-authorisation waiting interval, seconds
  bool isInitialized = false;

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  void OnDestroy() override;

  void OnAdsInitialized() override;
  /// Starts the SDK once, and only when `userConsented`.
  void InitializeAttribution(bool userConsented, bool isGDPRRegion);
  void trackAdImpressionRevenue(const std::string& platform, const std::string& mediationPlatform,
                                const std::string& mediationAdId, int adType, double ecpm) override;
  /// Logs that the event was sent (once the SDK has started) or skipped; hands the SDK nothing.
  void TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters);
  void SetUserProperty(const std::string&, const std::string&) {}
  void OnInitCompleted(int code);
  void OnAttributionReceived(int code, const std::map<std::string, std::string>& data);

  /// True while the last consent answer was a refusal.
  bool consentRefused() const { return consentRefused_; }

 private:
  bool consentRefused_ = false;
};
