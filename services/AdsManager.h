#pragma once
// The only way from the game to the ads mediation kit: starts it, shows and hides the banner and the
// MREC, answers whether an interstitial or a rewarded video is ready, shows them, and turns the end of
// a rewarded video into one success callback for its caller. Only a success grants a reward.
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/platform/AdsKit.h"

class MrecLoader;

class AdsManager : public engine::Component {
  ENGINE_COMPONENT(AdsManager)
 public:
  /// The facade; set when one is created (a later one replaces it). Callers test it for absence.
  static inline engine::Ref<AdsManager> instance;

  engine::AdPosition bannerPosition = engine::AdPosition::BottomCenter;  ///< where the banner shows
  engine::AdPosition nativeBannerPosition = engine::AdPosition::Centered;  ///< where the MREC shows
  engine::Ref<MrecLoader> mrecLoader;          ///< the scene's MREC placeholder
  engine::AdUnits adUnits;                     ///< the kit's ad-unit ids, one per format
  std::function<void(bool)> rewardCallBack;    ///< the caller waiting for the running rewarded video

  static void RegisterMethods(engine::MethodTable& m);

  /// Becomes `instance`, hooks the kit's events and starts the kit; once it is ready the attribution
  /// bridge is told.
  void OnCreate() override;
  /// Stays across scene loads from here on.
  void OnFirstFrame() override;

  /// Shows the adaptive banner at `bannerPosition`.
  void RequestBanner();
  void RemoveBanner();
  /// Shows (true) or hides (false) the MREC at `nativeBannerPosition`.
  void ShowHideNativeAd(bool isShow);
  /// An interstitial is loaded.
  bool isMenuAdReadyToShow();
  /// An interstitial is loaded; also sends "Ads_Yes" or "Ads_No".
  bool isGamePlayAdReadyToShow();
  /// A rewarded video is loaded.
  bool isAdReady();
  /// A rewarded interstitial is loaded.
  bool isRewardInterstitialReady();
  /// Shows an interstitial when one is loaded; otherwise nothing.
  void ShowPlacementAd();
  /// Shows the app-open ad.
  void ShowAppOpen();
  /// Opens the menu scene's no-video popup when the menu manager exists.
  void NoRewardedAdAvailable();
  /// Shows a rewarded video; `callback(true)` once it is earned, `callback(false)` when it is not, or
  /// at once (before this returns) when no video is ready. A later request replaces a waiting caller,
  /// which is then never called.
  void ShowRewardBasedVideo(std::function<void(bool)> callback);
  /// The kit's completion: logs "Is Success True|False", calls the waiting caller and, on success,
  /// counts the missions WATCH_MULTIPLE_ADS and WATCH_AD.
  void RewardedAdCallBack(bool success);

  /// The kit's MREC-loaded event: MConstants::ISNATIVE_AD_LOADED becomes true.
  static void OnMrecLoadedEvent(const engine::AdInfo& info);
  /// The kit's paid-revenue event: one impression record to the attribution bridge, when one exists.
  static void OnAdRevenuePaidEvent(const engine::AdInfo& info);
};
