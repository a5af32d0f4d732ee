#pragma once
// Puts the persistent service objects into the game: the analytics router, the analytics facade and
// the ads facade, each copied from its template unless one exists already. The first scene calls it
// while it is built; any later scene may call it again to create what is missing.
#include <string_view>

class ServicesBootstrap {
 public:
  static constexpr std::string_view kRouterTemplate = "KeltoAnalytics";     ///< router and device class
  static constexpr std::string_view kAnalyticsTemplate = "EventAnalytics";  ///< analytics facade
  static constexpr std::string_view kAdsTemplate = "AdsManager";            ///< ads facade with its MREC holder

  /// Creates, as roots of the active scene, the service objects that do not exist yet; they keep
  /// themselves across scene loads from their first frame. A missing template is a logged error.
  /// Returns how many objects were created.
  static int Ensure();
};
