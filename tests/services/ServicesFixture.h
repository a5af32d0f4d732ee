#pragma once
// A host over a fresh data folder with the service objects made the way the game's templates make
// them, for the tests of the analytics router, the facades and the ads facade.
#include <gtest/gtest.h>

#include "core/MConstants.h"
#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/Storage.h"
#include "engine/platform/AdsKit.h"
#include "engine/platform/AnalyticsService.h"
#include "core/AdConstants.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"
#include "services/KeltoAnalysisManager.h"
#include "support/AnalyticsLines.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace testing_support {

class ServicesTest : public EngineTest {
 protected:
  using Target = KeltoAnalysisManager::AnalyticsType;

  ServicesTest() {
    MConstants::ResetToInitialValues();
    AdConstants::ResetToInitialValues();
    engine::Device::Reset();
    engine::Storage::SetDataFolder(folder_.Path());
    engine::KeyValueStore::CloseInstance();
  }
  ~ServicesTest() override {
    engine::KeyValueStore::CloseInstance();
    engine::Storage::SetFileSystem(nullptr);
    engine::Storage::SetDataFolder("");
    engine::Device::Reset();
    AdConstants::ResetToInitialValues();
    MConstants::ResetToInitialValues();
  }

  engine::AnalyticsService& service() { return host().System<engine::AnalyticsService>(); }
  engine::AdsKit& kit() { return host().System<engine::AdsKit>(); }

  // The makers below build in the current host, so a test may run cases in hosts of their own.

  /// A router with its target set before it is first enabled, as a scene object carries it.
  KeltoAnalysisManager* MakeRouter(Target target) {
    engine::Node* n = engine::CreateNode("KeltoAnalytics");
    n->SetActive(false);
    auto* router = n->AddComponent<KeltoAnalysisManager>();
    router->analyticsType = target;
    n->SetActive(true);
    return router;
  }
  EventAnalyticsScript* MakeFacade() { return engine::CreateNode("EventAnalytics")->AddComponent<EventAnalyticsScript>(); }
  AdsManager* MakeAds() {
    engine::Node* n = engine::CreateNode("AdsManager");
    n->SetActive(false);
    auto* ads = n->AddComponent<AdsManager>();
    ads->adUnits[engine::AdFormat::Banner] = "unit-banner";
    ads->adUnits[engine::AdFormat::Mrec] = "unit-mrec";
    ads->adUnits[engine::AdFormat::Interstitial] = "unit-inter";
    ads->adUnits[engine::AdFormat::Rewarded] = "unit-rewarded";
    ads->adUnits[engine::AdFormat::AppOpen] = "unit-app-open";
    n->SetActive(true);
    return ads;
  }
  /// Lets the dependency check end and its completion run.
  void FinishDependencyCheck() {
    service().WaitForDependencyCheck();
    Frames(1);
  }
  int MissionCounter(const char* name) { return engine::KeyValueStore::Instance().GetInt(std::string("MissionCount") + name); }

  TempFolder folder_{"ombrelux-services"};
};

}  // namespace testing_support
