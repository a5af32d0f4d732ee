#include "services/ServicesBootstrap.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/AdsManager.h"
#include "services/AttributionIntegration.h"
#include "services/AnalyticsManager.h"
#include "services/InternetCheck.h"
#include "services/MediationInitialization.h"
#include "services/NetworkAdListener.h"
#include "services/PromoController.h"
#include "services/PromoDataController.h"
#include "services/EventAnalyticsScript.h"
#include "services/KeltoAnalysisManager.h"

namespace {

engine::Node* CreateFrom(std::string_view key) {
  const engine::Node* original = engine::Assets::HasTemplate(key) ? engine::Assets::Template(key) : nullptr;
  if (!original) {
    engine::Log::Error("Service template '", key, "' is missing; that service stays off");
    return nullptr;
  }
  return engine::Instantiate(*original);
}

}  // namespace

int ServicesBootstrap::Ensure() {
  int created = 0;
  // The router first, so that events sent while the others wake already have a destination.
  if (!KeltoAnalysisManager::Instance && CreateFrom(kRouterTemplate)) ++created;
  if (!EventAnalyticsScript::instance && CreateFrom(kAnalyticsTemplate)) ++created;
  // The bridge before the ads facade, so that the kit's ready report finds it.
  if (!AttributionIntegration::Instance() && CreateFrom(kAttributionTemplate)) ++created;
  if (!AdsManager::instance && CreateFrom(kAdsTemplate)) ++created;
  if (!PromoController::instance && !PromoDataController::Instance && CreateFrom(kPromoTemplate)) ++created;
  // The ads layer: its persistent mediation holder, and the scene's probe and listener that know it.
  // Inside a scene's build the copies have not woken yet, so they are linked through the copies.
  engine::Node* mediation = nullptr;
  if (!MediationInitialization::Instance && (mediation = CreateFrom(kMediationTemplate))) ++created;
  if (!InternetCheck::Instance) {
    if (engine::Node* layer = CreateFrom(kAdsLayerTemplate)) {
      ++created;
      auto* holder = mediation ? mediation->GetComponent<MediationInitialization>() : MediationInitialization::Instance.Get();
      if (auto* probe = layer->GetComponent<InternetCheck>()) probe->mediationInitialization = holder;
      if (holder) holder->adListener = layer->GetComponent<NetworkAdListener>();
      if (!AnalyticsManager::HasInstance()) AnalyticsManager::Instance();  // the layer's analytics interface
    }
  }
  return created;
}
