#pragma once
// Stand-in for the attribution SDK. It takes what the real SDK would receive (the pre-initialisation,
// the initialisation with its settings, ad-impression records) and writes it to "analytics.jsonl" in
// the data folder, kind "attribution", as the ads and analytics stand-ins do:
//
//   {"time":0.0,"kind":"attribution","name":"pre_init","app_key_length":16}
//   {"time":0.0,"kind":"attribution","name":"init","app_key_length":16,"settings":{"debug":false,...}}
//   {"time":3.0,"kind":"attribution","name":"ad_impression","params":{"ad_platform":"StandInNetwork",...}}
//
// The app key itself is never written, logged or echoed: lines say only how long the key was. The
// initialisation completes at the start of a later frame (after `attribution.init_seconds` real
// seconds, default 0): the init-completed callback gets `attribution.init_code` (default 0 = success)
// or 1 for a key that is not 16 lower-case hexadecimal digits or was not pre-initialised, and a
// successful start then delivers the attribution answer.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {

/// The attribution answer: text keys and values.
using AttributionData = std::map<std::string, std::string>;

/// The settings record handed to Initialize.
struct AttributionSdkSettings {
  bool debugMode = false;
  bool logging = false;
  bool gdprArea = false;
  bool childrenPrivacy = false;
  bool kidsApp = false;
  int attWaitInterval = 0;  ///< tracking-authorisation waiting interval, seconds
  std::function<void(int code, const AttributionData& data)> onAttribution;
  std::function<void(int code)> onInitCompleted;  ///< 0 = success
};

/// One ad impression, field by field as the SDK takes it.
struct AttributionAdImpression {
  std::string adPlatform;
  std::string mediationPlatform;
  std::optional<std::string> adAppId;  ///< none: written as null
  std::string adId;
  int32_t adType = 0;
  double ecpm = 0;
  std::string currency = "USD";
  bool isRendered = true;
  std::map<std::string, std::string> customProperties;
};

/// How the stand-in answers (device profile keys attribution.init_code, attribution.init_seconds).
struct AttributionKitSettings {
  int initCode = 0;          ///< code the init-completed callback gets for a valid key
  double initSeconds = 0;    ///< real seconds from Initialize to its completion
  AttributionData attribution{{"network", "Organic"}, {"tracker", "organic"}};

  static AttributionKitSettings FromProfile();
};

class AttributionKit : public EngineSystem {
 public:
  /// Result code for a key that is missing, malformed or not pre-initialised.
  static constexpr int kInvalidKey = 1;

  explicit AttributionKit(Engine& host);

  static AttributionKit& Current() { return Engine::Current().System<AttributionKit>(); }

  void Configure(AttributionKitSettings settings) { settings_ = std::move(settings); }

  /// True for 16 lower-case hexadecimal digits.
  static bool IsValidAppKey(const std::string& key);

  void PreInitialize(const std::string& appKey);
  /// Starts the SDK; the completion (and, on success, the attribution answer) arrive in a later frame.
  void Initialize(const std::string& appKey, AttributionSdkSettings settings);
  void TrackAdImpression(const AttributionAdImpression& impression);

  int preInitializeCount() const { return preInits_; }
  int initializeCount() const { return inits_; }
  bool started() const { return started_; }
  /// Impressions received so far, oldest first.
  const std::vector<AttributionAdImpression>& impressions() const { return impressions_; }
  /// The settings of the last Initialize.
  const AttributionSdkSettings& lastSettings() const { return lastSettings_; }
  /// Whether the last Initialize carried the pre-initialised key (the key itself is not kept readable).
  bool lastKeyMatched() const { return lastKeyMatched_; }

  void PreFrame() override;
  int SystemOrder() const override { return -40; }

 private:
  struct PendingInit {
    int64_t frame = 0;  // the frame of the call: the completion comes in a later one
    double dueAt = 0;
    int code = 0;
    AttributionSdkSettings settings;
  };

  void Write(const std::string& name, const std::string& body);

  Engine& host_;
  AttributionKitSettings settings_;
  std::string preInitKey_;
  std::vector<PendingInit> pending_;
  std::vector<AttributionAdImpression> impressions_;
  AttributionSdkSettings lastSettings_;
  bool lastKeyMatched_ = false;
  bool started_ = false;
  int preInits_ = 0;
  int inits_ = 0;
};

}  // namespace engine
