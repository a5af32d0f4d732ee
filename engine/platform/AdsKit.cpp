/*
 * Simulates an ad service with timers: calls record due times on the unscaled clock, and PreFrame
 * compares them with the current time. Each format has a slot that goes from requested to loaded,
 * while at most one full-screen ad occupies fullscreen_. Initialize comes first, since loads start
 * only when PreFrame turns the kit ready. Showing a full-screen ad uses up its slot's load, and
 * its end requests the next one. Handler and callback exceptions go to the host, so the kit's own
 * work carries on.
 */
#include "engine/platform/AdsKit.h"

#include <charconv>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/platform/ProfileValues.h"

namespace engine {
namespace {

using profile_values::ReadFlag;
using profile_values::ReadSeconds;

// Both tables are indexed by the AdFormat value, so their order must match the enum, and a new
// format needs an entry in each.
constexpr std::string_view kLabels[] = {"BANNER", "MREC", "INTER", "REWARDED", "REWARDED_INTER", "APPOPEN"};
constexpr std::string_view kKeys[] = {"banner", "mrec", "interstitial", "rewarded", "rewarded_interstitial", "app_open"};

}  // namespace

std::string_view AdFormatLabel(AdFormat format) { return kLabels[static_cast<int>(format)]; }
std::string_view AdFormatKey(AdFormat format) { return kKeys[static_cast<int>(format)]; }

AdsKitSettings AdsKitSettings::FromProfile() {
  const DeviceProfile& p = Device::Profile();
  AdsKitSettings s;
  bool all = true;
  ReadFlag(p, "ads.fill", all);
  for (int i = 0; i < kAdFormatCount; ++i) {
    // The general flag is the starting value and the format's own key overrides it: ads.fill = 0
    // with ads.fill.banner = 1 leaves only banners filling.
    s.fill[i] = all;
    ReadFlag(p, "ads.fill." + std::string(kKeys[i]), s.fill[i]);
  }
  ReadSeconds(p, "ads.init_seconds", s.initSeconds);
  ReadSeconds(p, "ads.load_seconds", s.loadSeconds);
  ReadSeconds(p, "ads.rewarded_seconds", s.rewardedSeconds);
  ReadSeconds(p, "ads.interstitial_seconds", s.interstitialSeconds);
  ReadSeconds(p, "ads.revenue", s.revenue);
  if (const std::string o = p.Value("ads.rewarded_outcome"); !o.empty()) {
    if (o == "earned") s.rewardedOutcome = RewardedOutcome::Earned;
    else if (o == "skipped") s.rewardedOutcome = RewardedOutcome::Skipped;
    else Log::Error("Device setting ads.rewarded_outcome needs earned or skipped, got '", o, "'");
  }
  ReadFlag(p, "ads.consent", s.userConsent);
  ReadFlag(p, "ads.gdpr", s.gdprApplies);
  if (const std::string n = p.Value("ads.network"); !n.empty()) s.networkName = n;
  return s;
}

AdsKit::AdsKit(Engine& host) : host_(host), settings_(AdsKitSettings::FromProfile()) {}

double AdsKit::Now() const { return host_.clock().unscaledTime; }

void AdsKit::Initialize(AdUnits units, std::function<void()> onReady) {
  // A repeated call replaces the ad units too, so later impressions carry the new ids.
  units_ = std::move(units);
  if (onReady) readyCallbacks_.push_back(std::move(onReady));
  if (ready_ || initializing_) {
    // Already started: the new callback is delivered with the next frame's events.
    if (ready_) readyAt_ = Now();
    return;
  }
  initializing_ = true;
  readyAt_ = Now() + settings_.initSeconds;
}

// Drops the ad on hand and restarts the wait, so a second request before the first is due
// postpones the fill.
void AdsKit::RequestLoad(AdFormat format) {
  Slot& s = View(format);
  s.loaded = false;
  s.loadDue = Now() + settings_.loadSeconds;
}

AdInfo AdsKit::Info(AdFormat format) const {
  AdInfo info;
  info.format = format;
  info.networkName = settings_.networkName;
  info.adUnitId = units_[format];
  info.formatLabel = std::string(AdFormatLabel(format));
  info.revenue = settings_.revenue;
  return info;
}

void AdsKit::Raise(const AdEventHandler& handler, const AdInfo& info, const char* what) {
  if (!handler) return;
  try {
    handler(info);
  } catch (...) {
    host_.ReportException(std::current_exception(), what);
  }
}

void AdsKit::Impression(AdFormat format) {
  // Counted before the handler runs, so a handler reading impressions() sees this one included.
  ++View(format).impressions;
  Raise(onRevenuePaid_, Info(format), "ads kit revenue event");
}

bool AdsKit::IsReady(AdFormat format) const {
  if (!ready_) return false;
  if (fullscreen_ && fullscreen_->format == format) return false;
  return View(format).loaded;
}

// An impression belongs to one stretch of being visible. Moving a visible ad reports nothing new,
// but hiding and showing it again does, using the same loaded ad. If nothing has loaded yet,
// PreFrame reports the impression when the fill arrives.
void AdsKit::ShowView(AdFormat format, AdPosition position) {
  Slot& s = View(format);
  const bool wasVisible = s.visible;
  s.visible = true;
  s.position = position;
  if (!wasVisible) s.impressed = false;
  if (s.loaded && !s.impressed) {
    s.impressed = true;
    Impression(format);
  }
}

void AdsKit::ShowBanner(AdPosition position, bool adaptive) {
  bannerAdaptive_ = adaptive;
  ShowView(AdFormat::Banner, position);
}

void AdsKit::HideBanner() { View(AdFormat::Banner).visible = false; }

void AdsKit::ShowMrec(AdPosition position) { ShowView(AdFormat::Mrec, position); }

void AdsKit::HideMrec() { View(AdFormat::Mrec).visible = false; }

bool AdsKit::StartFullscreen(AdFormat format, double seconds, bool earned, std::function<void(bool)> onComplete) {
  if (fullscreen_) {
    Log::Warning("Ad ", AdFormatLabel(format), " not shown: another full-screen ad is showing");
    return false;
  }
  if (!IsReady(format)) {
    Log::Warning("Ad ", AdFormatLabel(format), " not shown: none is loaded");
    return false;
  }
  // The load is used up and fullscreen_ is set before the impression is raised, so a revenue
  // handler that tries to show another full-screen ad is refused. The impression counts at the
  // start of the ad, whatever its outcome.
  View(format).loaded = false;
  fullscreen_ = Fullscreen{format, Now() + seconds, earned, std::move(onComplete)};
  Impression(format);
  return true;
}

bool AdsKit::ShowInterstitial() {
  return StartFullscreen(AdFormat::Interstitial, settings_.interstitialSeconds, false, nullptr);
}

bool AdsKit::ShowAppOpen() { return StartFullscreen(AdFormat::AppOpen, settings_.interstitialSeconds, false, nullptr); }

bool AdsKit::ShowRewarded(std::function<void(bool earned)> onComplete) {
  // An outcome set for the next video takes precedence over the setting. It is cleared only after
  // a successful start, so a refused show keeps it for the next try.
  const bool earned = nextOutcome_.value_or(settings_.rewardedOutcome) == RewardedOutcome::Earned;
  if (!StartFullscreen(AdFormat::Rewarded, settings_.rewardedSeconds, earned, std::move(onComplete))) return false;
  nextOutcome_.reset();  // an outcome set by a script line is used up by the video it was meant for
  return true;
}

// Uses the configured outcome only; one set through SetNextRewardedOutcome stays waiting for a
// rewarded video.
bool AdsKit::ShowRewardedInterstitial(std::function<void(bool earned)> onComplete) {
  return StartFullscreen(AdFormat::RewardedInterstitial, settings_.rewardedSeconds,
                         settings_.rewardedOutcome == RewardedOutcome::Earned, std::move(onComplete));
}

bool AdsKit::SetNextRewardedOutcome(std::string_view outcome) {
  if (outcome == "earned") {
    nextOutcome_ = RewardedOutcome::Earned;
  } else if (outcome == "skipped") {
    nextOutcome_ = RewardedOutcome::Skipped;
  } else if (outcome == "nofill") {
    // The ad on hand goes away; a new one is asked for at once and fills a load time later.
    if (ready_ && !(fullscreen_ && fullscreen_->format == AdFormat::Rewarded)) RequestLoad(AdFormat::Rewarded);
  } else {
    Log::Error("Unknown rewarded-video outcome '", outcome, "' (expected earned, skipped or nofill)");
    return false;
  }
  return true;
}

void AdsKit::PreFrame() {
  const double now = Now();
  if (!readyCallbacks_.empty() && now >= readyAt_ && (initializing_ || ready_)) {
    if (!ready_) {
      ready_ = true;
      initializing_ = false;
      // Loads are timed from this frame, before the ready callbacks run. With a zero load time
      // they fill further down in this same call.
      for (int i = 0; i < kAdFormatCount; ++i) RequestLoad(static_cast<AdFormat>(i));
    }
    // The list is emptied before the calls, so a callback may call Initialize again: its new
    // callback waits for a later frame instead of changing the list being walked.
    auto callbacks = std::move(readyCallbacks_);
    readyCallbacks_.clear();
    for (auto& cb : callbacks) {
      try {
        cb();
      } catch (...) {
        host_.ReportException(std::current_exception(), "ads kit ready callback");
      }
    }
  }
  if (!ready_) return;

  for (int i = 0; i < kAdFormatCount; ++i) {
    const auto format = static_cast<AdFormat>(i);
    Slot& s = slots_[i];
    // A negative due time means no load is pending. The fill setting is read only once the load
    // falls due.
    if (s.loadDue < 0 || now < s.loadDue) continue;
    if (!settings_.fill[i]) {
      // With a one-second load time, a failure at 10 s is tried again at 11 s.
      s.loadDue = now + settings_.loadSeconds;  // no fill: ask again later
      continue;
    }
    s.loadDue = -1;
    s.loaded = true;
    if (format == AdFormat::Mrec) Raise(onMrecLoaded_, Info(format), "ads kit MREC-loaded event");
    if (s.visible && !s.impressed) {
      s.impressed = true;
      Impression(format);
    }
  }

  if (fullscreen_ && now >= fullscreen_->endsAt) {
    // The ad is moved out and fullscreen_ cleared before the completion runs, so the completion
    // can start another loaded format. Its own format is not ready yet: a 5 s video begun at 100 s
    // closes in the first frame at or after 105 s, and its successor fills a load time after that
    // frame.
    Fullscreen done = std::move(*fullscreen_);
    fullscreen_.reset();
    RequestLoad(done.format);  // the next ad of that format
    if (done.onComplete) {
      try {
        done.onComplete(done.earned);
      } catch (...) {
        host_.ReportException(std::current_exception(), "ads kit completion");
      }
    }
  }
}

}  // namespace engine
