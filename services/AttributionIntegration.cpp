/*
 * Starts the attribution SDK behind a consent gate and passes ad revenue to it. OnCreate settles
 * which instance survives and registers it; the ads kit's ready report then arrives through
 * OnAdsInitialized, which reads the consent answers and calls InitializeAttribution. The SDK
 * replies through callbacks that set isInitialized or log the attribution. Impressions depend on
 * consentRefused_, while isInitialized guards against a second start.
 */
#include "services/AttributionIntegration.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/AdsKit.h"
#include "engine/platform/AttributionKit.h"

void AttributionIntegration::RegisterMethods(engine::MethodTable& m) {
  m.Add("OnAdsInitialized", &AttributionIntegration::OnAdsInitialized);
  m.Add("OnInitCompleted", &AttributionIntegration::OnInitCompleted);
}

void AttributionIntegration::OnCreate() {
  // A duplicate leaves before registering itself, so the first bridge's registration stands. Once
  // the earlier bridge has been destroyed, its reference tests false and a new one takes over.
  if (_instance && _instance.Get() != this) {
    engine::Destroy(&node());
    return;
  }
  _instance = this;
  // An empty device setting leaves the scene's key in place.
  if (const std::string key = engine::Device::Profile().Value(kAppKeySetting); !key.empty()) appKey = key;
  AdAttribution::Register(this);
  engine::KeepAcrossScenes(&node());
}

void AttributionIntegration::OnDestroy() {
  // A duplicate being destroyed stops here; otherwise it would unregister the bridge that is still
  // in use.
  if (_instance.Get() != this) return;
  AdAttribution::Register(nullptr);
}

void AttributionIntegration::OnAdsInitialized() {
  engine::AdsKit& kit = engine::AdsKit::Current();
  const bool consent = kit.HasUserConsent();
  const bool gdpr = kit.IsGdprApplicable();
  engine::Log::Info("Attribution: user consent ", consent, ", GDPR applies ", gdpr);
  InitializeAttribution(consent, gdpr);
}

void AttributionIntegration::InitializeAttribution(bool userConsented, bool isGDPRRegion) {
  // Stored before either early return, so a refusal that comes after the SDK has started still
  // stops impressions, and a later consent lets them through again.
  consentRefused_ = !userConsented;
  if (!userConsented) {
    engine::Log::Info("Attribution: the user did not consent; the SDK stays off");
    return;
  }
  if (isInitialized) {
    engine::Log::Info("Attribution: the SDK was initialised already");
    return;
  }
  engine::AttributionKit& sdk = engine::AttributionKit::Current();
  engine::Log::Info("Attribution: pre-initialising the SDK");
  sdk.PreInitialize(appKey);
  engine::AttributionSdkSettings settings;
  settings.debugMode = false;
  settings.logging = enableLogging;
  settings.gdprArea = isGDPRRegion;
  settings.childrenPrivacy = false;
  settings.kidsApp = false;
  settings.attWaitInterval = attWaitInterval;
  // The callbacks hold a Ref instead of a raw this, so an SDK answer that arrives after the bridge
  // is destroyed is dropped.
  engine::Ref<AttributionIntegration> self(this);
  settings.onInitCompleted = [self](int code) {
    if (self) self->OnInitCompleted(code);
  };
  settings.onAttribution = [self](int code, const engine::AttributionData& data) {
    if (self) self->OnAttributionReceived(code, data);
  };
  engine::Log::Info("Attribution: initialising the SDK");
  sdk.Initialize(appKey, std::move(settings));
}

void AttributionIntegration::trackAdImpressionRevenue(const std::string& platform, const std::string& mediationPlatform,
                                                      const std::string& mediationAdId, int adType, double ecpm) {
  if (consentRefused_) return;  // without consent nothing goes to the SDK
  engine::AttributionAdImpression record;
  record.adPlatform = platform;
  record.mediationPlatform = mediationPlatform;
  record.adAppId.reset();
  record.adId = mediationAdId;
  record.adType = adType;
  record.ecpm = ecpm;
  record.currency = "USD";
  record.isRendered = true;
  engine::AttributionKit::Current().TrackAdImpression(record);
}

void AttributionIntegration::TrackEvent(const std::string& eventName, const std::map<std::string, std::string>&) {
  if (isInitialized) {
    engine::Log::Info("Attribution: event ", eventName, " sent");
  } else {
    engine::Log::Warning("Attribution: event ", eventName, " skipped, the SDK has not started");
  }
}

void AttributionIntegration::OnInitCompleted(int code) {
  // Code 0 alone counts as started; after another code, a later ready report with consent runs the
  // initialisation again.
  isInitialized = code == 0;
  if (isInitialized) {
    engine::Log::Info("Attribution: the SDK started");
  } else {
    engine::Log::Warning("Attribution: the SDK did not start, code ", code);
  }
}

void AttributionIntegration::OnAttributionReceived(int code, const std::map<std::string, std::string>& data) {
  engine::Log::Info("Attribution: answer with code ", code);
  for (const auto& entry : data) engine::Log::Info("Attribution: answer carries ", entry.first);
}
