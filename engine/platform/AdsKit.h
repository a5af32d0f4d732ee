#pragma once
// Stand-in for the mobile-ads mediation kit. Ads load, fill (or not), show for a while and report
// their impressions' revenue, all on the host's real (unscaled) clock so that a paused game still
// plays its ads. Everything runs on the main thread: completions and events are delivered from the
// kit's PreFrame, never inline inside the call that caused them.
//
// Settings come from the device profile (keys below), from tests (Configure), and from input-script
// lines (SetNextRewardedOutcome). Defaults: every ad fills 1 s after it is requested, a rewarded video
// lasts 5 s and is earned.
//
//   ads.fill = 1|0                  every format fills (or never does)
//   ads.fill.<format> = 1|0         one format: banner, mrec, interstitial, rewarded,
//                                   rewarded_interstitial, app_open
//   ads.init_seconds = 0            Initialize to ready
//   ads.load_seconds = 1            a request to its fill; a failed load is retried after as long
//   ads.rewarded_seconds = 5        length of a rewarded video (and a rewarded interstitial)
//   ads.interstitial_seconds = 2    length of an interstitial or app-open ad
//   ads.rewarded_outcome = earned|skipped
//   ads.consent = 1|0, ads.gdpr = 1|0
//   ads.network = StandInNetwork    network name on impressions
//   ads.revenue = 0.001             revenue of one impression, USD
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace engine {

enum class AdFormat { Banner, Mrec, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Count };
inline constexpr int kAdFormatCount = static_cast<int>(AdFormat::Count);

/// The format's text on impressions: "BANNER", "MREC", "INTER", "REWARDED", "REWARDED_INTER", "APPOPEN".
std::string_view AdFormatLabel(AdFormat format);
/// The format's name in profile keys: "banner", "mrec", "interstitial", "rewarded", ...
std::string_view AdFormatKey(AdFormat format);

enum class AdPosition { TopLeft, TopCenter, TopRight, CenterLeft, Centered, CenterRight, BottomLeft, BottomCenter, BottomRight };

/// One served ad, as events report it.
struct AdInfo {
  AdFormat format = AdFormat::Banner;
  std::string networkName;  ///< the network that served it
  std::string adUnitId;     ///< the ad unit it was served for
  std::string formatLabel;  ///< AdFormatLabel(format)
  double revenue = 0;       ///< revenue of the impression, USD
};

/// The game's ad units, one per format (editor values of the facade).
struct AdUnits {
  std::array<std::string, kAdFormatCount> ids;
  std::string& operator[](AdFormat f) { return ids[static_cast<int>(f)]; }
  const std::string& operator[](AdFormat f) const { return ids[static_cast<int>(f)]; }
};

enum class RewardedOutcome { Earned, Skipped };

struct AdsKitSettings {
  std::array<bool, kAdFormatCount> fill{true, true, true, true, true, true};  ///< per format
  double initSeconds = 0;          ///< Initialize to ready, real seconds
  double loadSeconds = 1;          ///< request to fill (or failure), real seconds
  double rewardedSeconds = 5;      ///< rewarded video length, real seconds
  double interstitialSeconds = 2;  ///< interstitial / app-open length, real seconds
  RewardedOutcome rewardedOutcome = RewardedOutcome::Earned;
  bool userConsent = true;         ///< the consent answer
  bool gdprApplies = false;        ///< the GDPR answer
  std::string networkName = "StandInNetwork";
  double revenue = 0.001;          ///< USD per impression

  bool& Fill(AdFormat f) { return fill[static_cast<int>(f)]; }
  /// Settings from the current device profile; bad values are logged and the default kept.
  static AdsKitSettings FromProfile();
};

class AdsKit : public EngineSystem {
 public:
  using AdEventHandler = std::function<void(const AdInfo&)>;

  explicit AdsKit(Engine& host);

  /// The kit of the current host.
  static AdsKit& Current() { return Engine::Current().System<AdsKit>(); }

  /// Replaces the settings; loads already under way keep their timing.
  void Configure(AdsKitSettings settings) { settings_ = std::move(settings); }
  const AdsKitSettings& settings() const { return settings_; }
  /// Turns one format's fill on or off from the next load on.
  void SetFill(AdFormat format, bool fills) { settings_.Fill(format) = fills; }

  /// Starts the kit with the game's ad units; `onReady` runs once it is ready (a later frame), and
  /// every format starts loading. Calling it again only calls the new `onReady`.
  void Initialize(AdUnits units, std::function<void()> onReady);
  bool initialized() const { return ready_; }

  // Consent answers (valid once initialised).
  bool HasUserConsent() const { return settings_.userConsent; }
  bool IsGdprApplicable() const { return settings_.gdprApplies; }

  // Banner and MREC: shown at a position; an impression is reported each time one becomes visible
  // with a loaded ad.
  void ShowBanner(AdPosition position, bool adaptive = true);
  void HideBanner();
  void ShowMrec(AdPosition position);
  void HideMrec();
  bool bannerVisible() const { return View(AdFormat::Banner).visible; }
  bool mrecVisible() const { return View(AdFormat::Mrec).visible; }
  AdPosition bannerPosition() const { return View(AdFormat::Banner).position; }
  AdPosition mrecPosition() const { return View(AdFormat::Mrec).position; }
  bool bannerAdaptive() const { return bannerAdaptive_; }

  /// True when an ad of the format has loaded and is not being shown.
  bool IsReady(AdFormat format) const;
  bool IsInterstitialReady() const { return IsReady(AdFormat::Interstitial); }
  bool IsRewardedReady() const { return IsReady(AdFormat::Rewarded); }
  bool IsRewardedInterstitialReady() const { return IsReady(AdFormat::RewardedInterstitial); }
  bool IsAppOpenReady() const { return IsReady(AdFormat::AppOpen); }

  /// Full-screen ads: one at a time. A show without a loaded ad, or while another full-screen ad is
  /// up, is logged and refused (false); nothing is called back then.
  bool ShowInterstitial();
  bool ShowAppOpen();
  /// `onComplete(earned)` runs when the video closes.
  bool ShowRewarded(std::function<void(bool earned)> onComplete);
  bool ShowRewardedInterstitial(std::function<void(bool earned)> onComplete);
  bool showingFullscreen() const { return fullscreen_.has_value(); }

  /// The outcome of the next rewarded video from an input-script line: "earned", "skipped", or
  /// "nofill" (the loaded rewarded video is withdrawn and the next fill comes a load time later).
  /// False (logged) for any other text.
  bool SetNextRewardedOutcome(std::string_view outcome);

  /// The kit's events (one handler each; setting replaces).
  void SetMrecLoadedHandler(AdEventHandler handler) { onMrecLoaded_ = std::move(handler); }
  void SetRevenuePaidHandler(AdEventHandler handler) { onRevenuePaid_ = std::move(handler); }

  /// Impressions reported so far for a format.
  int impressions(AdFormat format) const { return View(format).impressions; }

  /// Delivers what fell due: readiness, fills, ends of full-screen ads.
  void PreFrame() override;
  int SystemOrder() const override { return -50; }

 private:
  struct Slot {
    bool loaded = false;
    double loadDue = -1;   // real time of the pending fill or failure; < 0: none pending
    bool visible = false;  // banner and MREC
    bool impressed = false;
    AdPosition position = AdPosition::BottomCenter;
    int impressions = 0;
  };
  struct Fullscreen {
    AdFormat format;
    double endsAt;
    bool earned;
    std::function<void(bool)> onComplete;
  };

  Slot& View(AdFormat f) { return slots_[static_cast<int>(f)]; }
  const Slot& View(AdFormat f) const { return slots_[static_cast<int>(f)]; }
  double Now() const;
  void RequestLoad(AdFormat format);
  void Impression(AdFormat format);
  void ShowView(AdFormat format, AdPosition position);
  bool StartFullscreen(AdFormat format, double seconds, bool earned, std::function<void(bool)> onComplete);
  void Raise(const AdEventHandler& handler, const AdInfo& info, const char* what);
  AdInfo Info(AdFormat format) const;

  Engine& host_;
  AdsKitSettings settings_;
  AdUnits units_;
  std::array<Slot, kAdFormatCount> slots_{};
  std::optional<Fullscreen> fullscreen_;
  std::optional<RewardedOutcome> nextOutcome_;
  bool initializing_ = false;
  bool ready_ = false;
  double readyAt_ = 0;
  bool bannerAdaptive_ = true;
  std::vector<std::function<void()>> readyCallbacks_;
  AdEventHandler onMrecLoaded_;
  AdEventHandler onRevenuePaid_;
};

}  // namespace engine
