// Templates of the attribution bridge, the promo holders and the in-house ads layer, which
// ServicesBootstrap copies into the first scene.
#include <string>

#include "content/Content.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Sprite.h"
#include "services/AdsLayerMarkers.h"
#include "services/AttributionIntegration.h"
#include "services/CrossPromotionData.h"
#include "services/InternetCheck.h"
#include "services/MediationInitialization.h"
#include "services/NetworkAdListener.h"
#include "services/PluginReferencesScript.h"
#include "services/PromoController.h"
#include "services/PromoData.h"
#include "services/PromoDataController.h"
#include "services/ServicesBootstrap.h"
#include "services/StorePage.h"

namespace content {
namespace {

// The build's attribution key; the device setting "attribution.app_key" replaces it.
constexpr const char* kAttributionAppKey = "5f0fdcabed48228b";

// Plain pointers to string literals, so the table can be constexpr and its text outlives every
// template built from it.
struct PromotedGame {
  const char* name;
  // Also forms the picture names and the store page argument, so changing it changes which
  // pictures the game asks for.
  const char* bundleId;
  const char* punchLine;
  const char* rating;
  bool wide;  // has a wide picture
};

// Order matters: the first entry gets Id 1 and index 0 in the holder's list, and the more-games
// buttons follow the same order. Inserting a game in the middle shifts the Ids of those after it.
constexpr PromotedGame kPromotedGames[] = {
    {"Canyon Rally", "com.quorvane.canyon.rally", "Drift through the red canyons", "4.5", true},
    {"Harbour Tycoon", "com.quorvane.harbour.tycoon", "Build the busiest port", "4.3", false},
    {"Sky Ranger", "com.quorvane.sky.ranger", "Fly the rescue missions", "4.6", true},
};

// The node's name and the key it is registered under come from the same constant, so they cannot
// drift apart. The other builders here do likewise.
void BuildAttribution(engine::Node& root) {
  root.name = std::string(ServicesBootstrap::kAttributionTemplate);
  auto* bridge = root.AddComponent<AttributionIntegration>();
  bridge->appKey = kAttributionAppKey;
  bridge->enableLogging = false;
  bridge->attWaitInterval = 10;
}

// One pass over the table fills two lists in step, so the entry with Id n in PromoListList belongs
// to adsList[n - 1]: the second game has Id 2 and index 1.
void BuildPromoHolders(engine::Node& root) {
  root.name = std::string(ServicesBootstrap::kPromoTemplate);
  auto* games = root.AddComponent<PromoController>();
  auto* defaults = root.AddComponent<PromoData>();
  int id = 1;
  for (const PromotedGame& g : kPromotedGames) {
    AdsList entry;
    entry.Name = g.name;
    entry.Icon = engine::Sprite::Make(std::string("Promo_") + g.bundleId, 256, 256);
    // Without a wide picture RectangleIcon stays unset, which the promo screens test for before
    // falling back to Icon.
    if (g.wide) entry.RectangleIcon = engine::Sprite::Make(std::string("PromoWide_") + g.bundleId, 600, 300);
    entry.BundleId = g.bundleId;
    entry.PunchLine = g.punchLine;
    entry.Rating = g.rating;
    games->adsList.push_back(entry);
    defaults->PromoListList.push_back({id++, store_page::For(g.bundleId), false});
  }
  root.AddComponent<CrossPromotionData>();
  auto* record = root.AddComponent<PromoDataController>();
  // The defaults are the PromoData filled above on this same node, hence the pointer back to the
  // root.
  record->defaultPlayerDataObject = &root;
}

void BuildMediation(engine::Node& root) {
  root.name = std::string(ServicesBootstrap::kMediationTemplate);
  root.AddComponent<MediationInitialization>();
}

void BuildAdsLayer(engine::Node& root) {
  root.name = std::string(ServicesBootstrap::kAdsLayerTemplate);
  // The game asks once per run, as the first scene starts.
  root.AddComponent<InternetCheck>()->probeOnStart = true;
  auto* listener = root.AddComponent<NetworkAdListener>();
  // Both platform lists keep one order: app, banner, static, interstitial, rewarded, native,
  // rewarded interstitial.
  listener->androidIds = {"ombrelux-android-app", "ombrelux-android-banner", "ombrelux-android-static",
                          "ombrelux-android-interstitial", "ombrelux-android-rewarded", "ombrelux-android-native",
                          "ombrelux-android-rewarded-interstitial"};
  listener->iosIds = {"ombrelux-ios-app", "ombrelux-ios-banner", "ombrelux-ios-static", "ombrelux-ios-interstitial",
                      "ombrelux-ios-rewarded", "ombrelux-ios-native", "ombrelux-ios-rewarded-interstitial"};
  root.AddComponent<PluginReferencesScript>();
  root.AddComponent<FindAdsPluginFolder>();
}

// data() drops the length of the name, so these constants must be null-terminated.
const TemplateBuilder attribution{ServicesBootstrap::kAttributionTemplate.data(), &BuildAttribution};
const TemplateBuilder promo{ServicesBootstrap::kPromoTemplate.data(), &BuildPromoHolders};
const TemplateBuilder mediation{ServicesBootstrap::kMediationTemplate.data(), &BuildMediation};
const TemplateBuilder adsLayer{ServicesBootstrap::kAdsLayerTemplate.data(), &BuildAdsLayer};

}  // namespace
}  // namespace content
