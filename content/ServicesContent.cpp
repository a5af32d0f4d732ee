// Templates of the persistent service objects: the analytics router (with the ads layer's device
// class), the analytics facade, and the ads facade with its MREC holder. ServicesBootstrap copies them
// into the first scene.
#include "content/Content.h"
#include "engine/Node.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"
#include "services/KeltoAnalysisManager.h"
#include "services/KeltoDeviceSettings.h"
#include "services/MrecLoader.h"
#include "services/ServicesBootstrap.h"

namespace {

void BuildRouter(engine::Node& root) {
  root.name = "KeltoAnalytics";
  auto* router = root.AddComponent<KeltoAnalysisManager>();
  // The game's events reach the analytics service only with this target.
  router->analyticsType = KeltoAnalysisManager::AnalyticsType::SERVICE;
  root.AddComponent<KeltoDeviceSettings>();
}

void BuildAnalyticsFacade(engine::Node& root) {
  root.name = "EventAnalytics";
  root.AddComponent<EventAnalyticsScript>();
}

void BuildAdsFacade(engine::Node& root) {
  root.name = "AdsManager";
  auto* ads = root.AddComponent<AdsManager>();
  ads->bannerPosition = engine::AdPosition::BottomCenter;
  ads->nativeBannerPosition = engine::AdPosition::BottomCenter;
  ads->adUnits[engine::AdFormat::Banner] = "ombrelux-banner";
  ads->adUnits[engine::AdFormat::Mrec] = "ombrelux-mrec";
  ads->adUnits[engine::AdFormat::Interstitial] = "ombrelux-interstitial";
  ads->adUnits[engine::AdFormat::Rewarded] = "ombrelux-rewarded";
  ads->adUnits[engine::AdFormat::RewardedInterstitial] = "ombrelux-rewarded-interstitial";
  ads->adUnits[engine::AdFormat::AppOpen] = "ombrelux-app-open";
  engine::Node* mrec = root.scene()->CreateNode("MrecLoader", &root);
  ads->mrecLoader = mrec->AddComponent<MrecLoader>();
}

const content::TemplateBuilder router{ServicesBootstrap::kRouterTemplate.data(), &BuildRouter};
const content::TemplateBuilder analytics{ServicesBootstrap::kAnalyticsTemplate.data(), &BuildAnalyticsFacade};
const content::TemplateBuilder ads{ServicesBootstrap::kAdsTemplate.data(), &BuildAdsFacade};

}  // namespace
