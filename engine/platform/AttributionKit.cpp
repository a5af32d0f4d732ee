/*
 * Records attribution calls as JSON lines and answers initialisations through callbacks in a later
 * frame. PreInitialize stores the key that Initialize compares against, so it has to come first
 * for a start to succeed. Initialize settles the result code at once and queues it in pending_;
 * PreFrame takes out the entries that are due and runs their callbacks. Impressions are kept in
 * memory and written without waiting for a successful start.
 */
#include "engine/platform/AttributionKit.h"

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/ProfileValues.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The members of `object` as a body for AnalyticsFile::Append (",\"a\":1,\"b\":2").
std::string Members(const Json& object) {
  const std::string text = object.dump(-1, ' ', false, Json::error_handler_t::replace);
  // An empty object dumps as "{}", two characters, and must add no stray comma. Otherwise the
  // outer braces are cut off: {"a":1} has 7 characters, the middle 5 are kept, and the result is
  // ,"a":1.
  if (text.size() <= 2) return {};
  return "," + text.substr(1, text.size() - 2);
}

}  // namespace

AttributionKitSettings AttributionKitSettings::FromProfile() {
  const DeviceProfile& p = Device::Profile();
  AttributionKitSettings s;
  profile_values::ReadInt(p, "attribution.init_code", s.initCode);
  profile_values::ReadSeconds(p, "attribution.init_seconds", s.initSeconds);
  return s;
}

AttributionKit::AttributionKit(Engine& host) : host_(host), settings_(AttributionKitSettings::FromProfile()) {}

bool AttributionKit::IsValidAppKey(const std::string& key) {
  if (key.size() != 16) return false;
  for (char c : key) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void AttributionKit::Write(const std::string& name, const std::string& body) {
  std::string line = ",\"name\":";
  AppendJsonString(line, name);
  line += body;
  if (auto error = AnalyticsFile::Append("attribution", line)) {
    Log::Error("Attribution record '", name, "' could not be written: ", error->message);
  }
}

void AttributionKit::PreInitialize(const std::string& appKey) {
  ++preInits_;
  preInitKey_ = appKey;
  Json body;
  body["app_key_length"] = appKey.size();
  Write("pre_init", Members(body));
}

void AttributionKit::Initialize(const std::string& appKey, AttributionSdkSettings settings) {
  ++inits_;
  // Without the empty test, an empty key would match when no pre-initialisation had been made.
  lastKeyMatched_ = !preInitKey_.empty() && appKey == preInitKey_;
  Json body;
  body["app_key_length"] = appKey.size();
  body["settings"] = {{"debug", settings.debugMode},
                      {"logging", settings.logging},
                      {"gdpr_area", settings.gdprArea},
                      {"children_privacy", settings.childrenPrivacy},
                      {"kids_app", settings.kidsApp},
                      {"att_wait_interval", settings.attWaitInterval}};
  Write("init", Members(body));
  const bool keyOk = IsValidAppKey(appKey) && lastKeyMatched_;
  lastSettings_ = settings;
  // A bad key is queued too, so its caller hears kInvalidKey after the same wait. With 2 seconds
  // set, a call at 5.0 is due at 7.0; with 0 it is due at once, but the stored frame number holds
  // it back to a later frame.
  pending_.push_back({host_.clock().frameCount, host_.clock().unscaledTime + settings_.initSeconds,
                      keyOk ? settings_.initCode : kInvalidKey, std::move(settings)});
}

void AttributionKit::TrackAdImpression(const AttributionAdImpression& impression) {
  impressions_.push_back(impression);
  Json params;
  params["ad_platform"] = impression.adPlatform;
  params["mediation_platform"] = impression.mediationPlatform;
  params["ad_appid"] = impression.adAppId ? Json(*impression.adAppId) : Json(nullptr);
  params["ad_id"] = impression.adId;
  params["ad_type"] = impression.adType;
  params["ad_ecpm"] = impression.ecpm;
  params["currency_type"] = impression.currency;
  params["is_rendered"] = impression.isRendered;
  if (!impression.customProperties.empty()) params["custom_properties"] = impression.customProperties;
  Json body;
  body["params"] = std::move(params);
  Write("ad_impression", Members(body));
}

void AttributionKit::PreFrame() {
  if (pending_.empty()) return;
  const double now = host_.clock().unscaledTime;
  std::vector<PendingInit> due;
  std::erase_if(pending_, [&](PendingInit& p) {
    if (p.dueAt > now || p.frame >= host_.clock().frameCount) return false;
    due.push_back(std::move(p));
    return true;
  });
  // Due entries have already left pending_, so a callback may call Initialize again without
  // disturbing this loop.
  for (PendingInit& p : due) {
    // Set ahead of the callbacks so that they see started() as true. If the first callback throws,
    // the attribution answer for that entry is skipped, while the remaining entries still run.
    if (p.code == 0) started_ = true;
    try {
      if (p.settings.onInitCompleted) p.settings.onInitCompleted(p.code);
      if (p.code == 0 && p.settings.onAttribution) p.settings.onAttribution(0, settings_.attribution);
    } catch (...) {
      host_.ReportException(std::current_exception(), "attribution callback");
    }
  }
}

}  // namespace engine
