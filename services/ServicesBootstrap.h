#pragma once
// Puts the persistent service objects into the game: the analytics router, the analytics facade, the
// attribution bridge, the ads facade, the promo holders and the in-house ads layer, each copied from
// its template unless one exists already. The ads layer runs its reachability probe once when it is
// put in. The first scene calls it while it is built; any later scene may call it again to create what
// is missing.
#include <string_view>

class ServicesBootstrap {
 public:
  static constexpr std::string_view kRouterTemplate = "KeltoAnalytics";     ///< router and device class
  static constexpr std::string_view kAnalyticsTemplate = "EventAnalytics";  ///< analytics facade
  static constexpr std::string_view kAdsTemplate = "AdsManager";            ///< ads facade with its MREC holder
  static constexpr std::string_view kAttributionTemplate = "AttributionIntegration";  ///< attribution bridge
  static constexpr std::string_view kPromoTemplate = "PromoHolders";        ///< promoted games and promo record
  static constexpr std::string_view kAdsLayerTemplate = "AdsLayer";         ///< in-house ads layer and its probe
  static constexpr std::string_view kMediationTemplate = "MediationInitialization";  ///< the layer's mediation holder

  /// Creates, as roots of the active scene, the service objects that do not exist yet; they keep
  /// themselves across scene loads from their first frame. A missing template is a logged error.
  /// Returns how many objects were created.
  static int Ensure();
};
