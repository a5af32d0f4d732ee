#include <gtest/gtest.h>

#include "content/Content.h"
#include "core/AnalyticsEvents.h"
#include "core/MConstants.h"
#include "engine/Assets.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/platform/AnalyticsService.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"
#include "services/KeltoAnalysisManager.h"
#include "services/MrecLoader.h"
#include "services/ServicesBootstrap.h"
#include "support/AnalyticsLines.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using testing_support::AnalyticsLines;
using testing_support::EventLine;

class ServicesContent : public testing_support::EngineTest {
 protected:
  ServicesContent() {
    MConstants::ResetToInitialValues();
    engine::Storage::SetDataFolder(folder_.Path());
    engine::KeyValueStore::CloseInstance();
    content::RegisterContent();
    // A first scene that brings the services in while it is built, as the start-up scene does.
    engine::SceneRegistry::Register("ServicesFirst", [](engine::Scene& s) {
      s.CreateNode("Ground");
      ServicesBootstrap::Ensure();
    });
  }
  ~ServicesContent() override {
    engine::KeyValueStore::CloseInstance();
    engine::Storage::SetDataFolder("");
    MConstants::ResetToInitialValues();
  }
  // Runs until the analytics service has passed its check and its completion has run.
  void UntilServiceReady() {
    host().System<engine::AnalyticsService>().WaitForDependencyCheck();
    ASSERT_TRUE(RunUntil([] { return KeltoAnalysisManager::Instance && KeltoAnalysisManager::Instance->isServiceReady; }, 1));
  }
  testing_support::TempFolder folder_{"ombrelux-services-content"};
};

TEST_F(ServicesContent, TheFirstSceneGetsEveryServiceOnceAndTheyOutliveIt) {
  host().LoadSceneNow("ServicesFirst");
  ASSERT_TRUE(KeltoAnalysisManager::Instance);
  ASSERT_TRUE(EventAnalyticsScript::instance);
  ASSERT_TRUE(AdsManager::instance);
  EXPECT_EQ(KeltoAnalysisManager::Instance->analyticsType, KeltoAnalysisManager::AnalyticsType::SERVICE);
  ASSERT_TRUE(AdsManager::instance->mrecLoader);
  EXPECT_TRUE(AdsManager::instance->mrecLoader->node().IsChildOf(AdsManager::instance->node()));
  EXPECT_EQ(ServicesBootstrap::Ensure(), 0) << "nothing is made twice";

  UntilServiceReady();
  host().LoadScene("UIScene");
  Frames(2);
  EXPECT_EQ(host().ActiveScene().name(), "UIScene");
  ASSERT_TRUE(EventAnalyticsScript::instance);
  EventAnalyticsScript::instance->AddAnalyticsEvent("level_start", 3);
  AnalyticsEvents::Send("DiskFull");
  EXPECT_EQ(AnalyticsLines("event"), (std::vector<std::string>{EventLine("level_start3"), EventLine("DiskFull")}));
}

TEST_F(ServicesContent, WithAnotherTargetOnTheRoutersTemplateNothingReachesTheFile) {
  engine::Assets::Template(ServicesBootstrap::kRouterTemplate)->GetComponent<KeltoAnalysisManager>()->analyticsType =
      KeltoAnalysisManager::AnalyticsType::ENGINE;
  host().LoadSceneNow("ServicesFirst");
  UntilServiceReady();
  EventAnalyticsScript::instance->AddAnalyticsEvent("level_start", 3);
  EXPECT_TRUE(AnalyticsLines("event").empty());
}

TEST(ServicesBootstrapAlone, AMissingTemplateIsALoggedErrorAndTheSceneCarriesOn) {
  engine::Engine host;
  engine::LogCapture log;
  engine::Assets::ClearTemplates();
  EXPECT_EQ(ServicesBootstrap::Ensure(), 0);
  EXPECT_TRUE(log.Contains("Service template 'KeltoAnalytics' is missing"));
  content::RegisterContent();  // put the game's templates back for the tests that follow
}

}  // namespace
