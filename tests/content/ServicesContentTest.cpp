/*
 * Brings the analytics, ads and promotion services up through a small first scene, then follows
 * them into the menu scene. Events sent through the services are read back as recorded lines, and
 * taps on the menu's promo controls are judged by the store pages the device was asked to open.
 * The service instances, the templates and the storage folder are shared statics, so the fixture
 * sets them up before each test and resets the constants, store and folder afterwards. Tests that
 * look at events must first wait for the analytics service to be ready.
 */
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
#include "services/CrossPromotion.h"
#include "services/MrecLoader.h"
#include "services/PromoClickController.h"
#include "services/PromoDataController.h"
#include "services/StorePage.h"
#include "engine/Device.h"
#include "engine/platform/AdsKit.h"
#include "engine/ui/Ui.h"
#include "services/ServicesBootstrap.h"
#include "support/AnalyticsLines.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using testing_support::AnalyticsLines;
using testing_support::EventLine;

class ServicesContent : public testing_support::EngineTest {
 protected:
  // The folder is switched before the store's instance is closed, so a store opened later in the
  // test works in the temporary folder. folder_ is a member, so it is already built when this body
  // runs.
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
  // The store is closed while the temporary folder is still the data folder. folder_ is destroyed
  // only after this body, so the folder outlasts its last user here.
  ~ServicesContent() override {
    engine::KeyValueStore::CloseInstance();
    engine::Storage::SetDataFolder("");
    MConstants::ResetToInitialValues();
  }
  // Runs until the analytics service has passed its check and its completion has run.
  void UntilServiceReady() {
    // The check itself is waited for first; the frames run afterwards let its completion set
    // isServiceReady, which is polled for up to 1 second. A failed ASSERT here leaves only this
    // helper, and the calling test goes on.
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
  // Ensure returns how many services it made, so a repeat call with them already present gives 0.
  EXPECT_EQ(ServicesBootstrap::Ensure(), 0) << "nothing is made twice";

  UntilServiceReady();
  // Unlike LoadSceneNow, this load is only requested here; the frames that follow carry it out.
  host().LoadScene("UIScene");
  Frames(2);
  EXPECT_EQ(host().ActiveScene().name(), "UIScene");
  ASSERT_TRUE(EventAnalyticsScript::instance);
  EventAnalyticsScript::instance->AddAnalyticsEvent("level_start", 3);
  // This event takes the other entry point, AnalyticsEvents, and must end up in the same record.
  // In the expected lines the name and number of the event before it are joined: "level_start"
  // with 3 gives "level_start3".
  AnalyticsEvents::Send("DiskFull");
  // The menu's promo button reports that it is shown, and the first ad event brings the version event.
  EXPECT_EQ(AnalyticsLines("event"),
            (std::vector<std::string>{EventLine("Custom_ads", "Ads", "Native_Promo"), EventLine("Game_Version", "Version", "V_1.0"),
                                      EventLine("level_start3"), EventLine("DiskFull")}));
}

TEST_F(ServicesContent, WithAnotherTargetOnTheRoutersTemplateNothingReachesTheFile) {
  // The target is changed on the template before the scene loads, because Ensure makes the router
  // as a copy of it. The next fixture registers the content again.
  engine::Assets::Template(ServicesBootstrap::kRouterTemplate)->GetComponent<KeltoAnalysisManager>()->analyticsType =
      KeltoAnalysisManager::AnalyticsType::ENGINE;
  host().LoadSceneNow("ServicesFirst");
  UntilServiceReady();
  // The service is ready by now, so an empty record comes from the chosen target and not from an
  // event sent too early.
  EventAnalyticsScript::instance->AddAnalyticsEvent("level_start", 3);
  EXPECT_TRUE(AnalyticsLines("event").empty());
}

TEST_F(ServicesContent, TheMenuScenePromotesTheGamesThroughItsControls) {
  using engine::Ui;
  using engine::ClickResult;
  host().LoadSceneNow("ServicesFirst");
  UntilServiceReady();
  host().LoadScene("UIScene");
  Frames(3);
  ASSERT_EQ(host().ActiveScene().name(), "UIScene");

  // The promo image shows a game not clicked yet; a tap opens its store page and remembers it.
  ASSERT_TRUE(Ui::FindByPath("Canvas/Menus/MainMenu/PromoClick/PromoImage")->activeSelf());
  // The id is read before the tap, since the saved record is looked up by it afterwards. Ids start
  // at 1 and the list at 0, so game 3 sits at index 2.
  const int shownId = Ui::FindByPath("Canvas/Menus/MainMenu/PromoClick")->GetComponent<PromoClickController>()->promo->Id;
  // Clears the opened addresses, so the count of 1 below belongs to this tap alone.
  engine::Device::Reset();
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/PromoClick/PromoImage"), ClickResult::Clicked);
  ASSERT_EQ(engine::Device::OpenedUrls().size(), 1u);
  EXPECT_TRUE(store_page::IsStorePage(engine::Device::OpenedUrls()[0]));
  std::vector<uint8_t> bytes;
  // ReadAll reports an error as true, hence ASSERT_FALSE. Reading the file back proves that the
  // click was saved and not just kept in memory.
  ASSERT_FALSE(engine::Storage::ReadAll(PromoDataController::FilePath(), bytes));
  auto saved = PromoDataSrialized::Deserialize(bytes);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->PromoListList->at(static_cast<size_t>(shownId - 1)).isPromoClicked);

  // The more-games panel hides the banner while it is open and opens a game's page.
  AdsManager::instance->RequestBanner();
  // The banner was requested just before, so its absence here is the panel's doing, and its return
  // after the close button shows that the panel gives it back.
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/MoreGamesButton"), ClickResult::Clicked);
  EXPECT_FALSE(engine::AdsKit::Current().bannerVisible());
  engine::Device::Reset();
  ASSERT_EQ(Ui::ClickByPath("Canvas/MoreGamesPanel/Sky Ranger"), ClickResult::Clicked);
  EXPECT_EQ(engine::Device::OpenedUrls(), (std::vector<std::string>{store_page::For("com.quorvane.sky.ranger")}));
  ASSERT_EQ(Ui::ClickByPath("Canvas/MoreGamesPanel/CloseButton"), ClickResult::Clicked);
  EXPECT_TRUE(engine::AdsKit::Current().bannerVisible());

  // The promo panel: its install button opens the page of the game it shows.
  ASSERT_EQ(Ui::ClickByPath("Canvas/Menus/MainMenu/CrossPromoButton"), ClickResult::Clicked);
  // The panel picks the game, so its id is read once the panel is open and the expected page is
  // built from it.
  const std::string id = Ui::FindByPath("Canvas/CrossPromotion")->GetComponent<CrossPromotion>()->bundleID;
  engine::Device::Reset();
  ASSERT_EQ(Ui::ClickByPath("Canvas/CrossPromotion/InstallButton"), ClickResult::Clicked);
  EXPECT_EQ(engine::Device::OpenedUrls(), (std::vector<std::string>{store_page::For(id)}));
}

// Uses a plain TEST with its own engine, because the fixture would register the templates that
// must be absent here. Ensure also returns 0 when nothing needs making, so the logged error is
// what tells the two cases apart.
TEST(ServicesBootstrapAlone, AMissingTemplateIsALoggedErrorAndTheSceneCarriesOn) {
  engine::Engine host;
  engine::LogCapture log;
  engine::Assets::ClearTemplates();
  EXPECT_EQ(ServicesBootstrap::Ensure(), 0);
  EXPECT_TRUE(log.Contains("Service template 'KeltoAnalytics' is missing"));
  content::RegisterContent();  // put the game's templates back for the tests that follow
}

}  // namespace
