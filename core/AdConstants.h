#pragma once
// The in-house ads layer's static flags, and its four yes/no switches kept in the key-value store
// ("ADS_KEY", "userConsent", "RATE_KEY", "CP_Menu"; 1 = yes, 1 when absent).
#include <cstdint>
#include <string>

class AdConstants {
 public:
  /// State handed to the layer's controller.
  enum class States : int32_t {
    OnGameOver = 0,
    OnPlaying = 1,
    OnBecomeActive = 2,
    OnPause = 3,
    OnMainMenu = 4,
    OnMoreGames = 5,
    OnHalfSummaryMenu = 6,
    Default = 7,
    OnRewarded = 8,
    InternetCheck = 9,
  };

  static inline States currentState = States::OnGameOver;  ///< state passed to the controller
  static inline std::string packageName;                   ///< not read
  static inline int32_t adAfterPlay = 0;                   ///< not read
  static inline bool isfirstTime = true;                   ///< not read
  static inline bool isLowEndDevice = false;               ///< set by the device test; not read
  static inline bool limitAds = false;                     ///< the listener skips video requests while set
  static inline bool showAd = false;                       ///< not read
  static inline bool showBannerAd = false;                 ///< not read
  static inline bool isRewardedAd = false;                 ///< rewarded-video bookkeeping
  static inline bool sawRewardedAd = false;                ///< rewarded-video bookkeeping
  static inline bool sawCompleteRewardedAd = false;        ///< rewarded-video bookkeeping
  static inline int32_t adSwitch = 1;                      ///< not read
  static inline int32_t shouldBannerShowInMatch = 1;       ///< not read
  static inline bool isUiOverNgui = false;                 ///< not read
  static inline bool shouldShowRateMenu = true;            ///< set from the reachability probe; not read

  /// "ADS_KEY" is 1: ads are displayed.
  static bool shouldDisplayAds();
  /// "userConsent" is 1: the user consented.
  static bool userConsentFunc();
  /// "RATE_KEY" is 1: the rate menu may show.
  static bool shouldDisplayRateMenu();
  /// "CP_Menu" is 1: the cross-promotion menu may show.
  static bool shouldDisplayCPMenu();
  /// Stores 0 under "ADS_KEY", flushes the store and tells the controller to hide its banner.
  static void disableAds();
  /// Stores 0 under "RATE_KEY", flushes the store and tells the controller to hide its banner.
  static void userHasRatedApp();
  /// Stores 0 under "CP_Menu", flushes the store and tells the controller to hide its banner.
  static void userHasClickedCrossPromo();

  /// Every static back to its initial value (tests).
  static void ResetToInitialValues();
};
