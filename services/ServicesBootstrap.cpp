#include "services/ServicesBootstrap.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"
#include "services/KeltoAnalysisManager.h"

namespace {

bool CreateFrom(std::string_view key) {
  const engine::Node* original = engine::Assets::HasTemplate(key) ? engine::Assets::Template(key) : nullptr;
  if (!original) {
    engine::Log::Error("Service template '", key, "' is missing; that service stays off");
    return false;
  }
  return engine::Instantiate(*original) != nullptr;
}

}  // namespace

int ServicesBootstrap::Ensure() {
  int created = 0;
  // The router first, so that events sent while the others wake already have a destination.
  if (!KeltoAnalysisManager::Instance && CreateFrom(kRouterTemplate)) ++created;
  if (!EventAnalyticsScript::instance && CreateFrom(kAnalyticsTemplate)) ++created;
  if (!AdsManager::instance && CreateFrom(kAdsTemplate)) ++created;
  return created;
}
