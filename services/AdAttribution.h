#pragma once
// What the ads facade hands to the attribution bridge: the kit's "ready" and one record per paid ad
// impression. The bridge component implements this and registers itself while it lives; when none is
// registered (or it has been destroyed) nothing is reported.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

class AdAttribution {
 public:
  /// Ad-kind codes of an impression record.
  static constexpr int kRewarded = 1;
  static constexpr int kAppOpen = 2;
  static constexpr int kInterstitial = 3;
  static constexpr int kBanner = 5;
  static constexpr int kMrec = 10;

  virtual ~AdAttribution() = default;
  /// The ads kit reported ready.
  virtual void OnAdsInitialized() = 0;
  /// One paid impression: network name, ad-unit id, ad format text, ad-kind code, revenue x 1000.
  virtual void trackAdImpressionRevenue(const std::string& platform, const std::string& mediationPlatform,
                                        const std::string& mediationAdId, int adType, double ecpm) = 0;

  /// The registered bridge, or nullptr when there is none or it has been destroyed.
  static AdAttribution* Current();
  /// Registers `bridge` (a component that implements AdAttribution); nullptr unregisters.
  static void Register(engine::Component* bridge);

 private:
  static inline engine::Ref<engine::Component> bridge_;
};
