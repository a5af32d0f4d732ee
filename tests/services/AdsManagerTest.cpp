/*
 * Drives the ads facade against the ads kit in simulated time and checks what reaches the caller,
 * the mission counters, the analytics lines and the attribution bridge. A rewarded request leaves
 * one callback with the facade, which is answered at once when no video is ready and otherwise
 * when the video ends. Tests that need a loaded ad first let about a second pass, since the kit
 * fills nothing immediately. The rest covers interstitial readiness, the swap between banner and
 * MREC, and the static reference to the latest facade.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "services/AdAttribution.h"
#include "services/CustomNativeController.h"
#include "services/MrecLoader.h"
#include "ServicesFixture.h"

namespace {

using engine::AdFormat;
using testing_support::AnalyticsLines;
using testing_support::EventLine;
using Target = KeltoAnalysisManager::AnalyticsType;

// Stands in for the attribution bridge: records what the facade hands over.
class RecordingBridge : public engine::Component, public AdAttribution {
  ENGINE_COMPONENT(RecordingBridge)
 public:
  struct Record {
    std::string platform, mediationPlatform, adId;
    int adType;
    double ecpm;
  };
  std::vector<Record> records;
  int initialized = 0;
  // Registers on creation, so a test has to make the bridge before the facade starts the kit if it
  // wants to see the initialisation.
  void OnCreate() override { AdAttribution::Register(this); }
  void OnAdsInitialized() override { ++initialized; }
  void trackAdImpressionRevenue(const std::string& platform, const std::string& mediationPlatform,
                                const std::string& mediationAdId, int adType, double ecpm) override {
    records.push_back({platform, mediationPlatform, mediationAdId, adType, ecpm});
  }
};

class AdsFacade : public testing_support::ServicesTest {
 protected:
  // Collects every answer in order, so a test can tell no call, one call and a repeated call
  // apart. The callback captures this object's address, so the caller must stay in place for as
  // long as the facade may answer.
  struct Caller {
    std::vector<bool> calls;
    std::function<void(bool)> Callback() {
      return [this](bool ok) { calls.push_back(ok); };
    }
  };
  // The extra tenth of a second steps past the kit's loading time. The readiness check here makes
  // a failed load show up before the test's own checks.
  AdsManager* StartWithAdsLoaded() {
    auto* ads = MakeAds();
    Seconds(1.1);
    EXPECT_TRUE(ads->isAdReady());
    return ads;
  }
};

TEST_F(AdsFacade, WithNoVideoTheCallerHearsFalseBeforeTheCallReturnsAndNoMissionCounts) {
  auto* ads = MakeAds();  // the kit has not filled anything yet
  Caller caller;
  ads->ShowRewardBasedVideo(caller.Callback());
  EXPECT_EQ(caller.calls, std::vector<bool>{false});
  EXPECT_FALSE(ads->rewardCallBack);
  // Longer than a whole video, so a second, delayed answer would show in the count.
  Seconds(7);
  EXPECT_EQ(caller.calls.size(), 1u);
  EXPECT_EQ(MissionCounter("WATCH_AD"), 0);
  EXPECT_EQ(MissionCounter("WATCH_MULTIPLE_ADS"), 0);
}

TEST_F(AdsFacade, AnEarnedVideoCallsBackOnceWithTrueAndCountsBothMissions) {
  auto* ads = StartWithAdsLoaded();
  // Starting from 4 shows that the counter is added to and not set: it must read 5, while the
  // untouched one goes from 0 to 1.
  engine::KeyValueStore::Instance().SetInt("MissionCountWATCH_AD", 4);
  Caller caller;
  ads->ShowRewardBasedVideo(caller.Callback());
  // The video lasts about five seconds, so the checks at 4.9 and 5.1 seconds bracket its end.
  Seconds(4.9);
  EXPECT_TRUE(caller.calls.empty()) << "the video is still playing";
  Seconds(0.2);
  EXPECT_EQ(caller.calls, std::vector<bool>{true});
  EXPECT_TRUE(log_.Contains("Is Success True"));
  EXPECT_EQ(MissionCounter("WATCH_MULTIPLE_ADS"), 1);
  EXPECT_EQ(MissionCounter("WATCH_AD"), 5);
  Seconds(7);
  EXPECT_EQ(caller.calls.size(), 1u);
}

TEST_F(AdsFacade, ASkippedVideoCallsBackFalseAndCountsNothing) {
  auto* ads = StartWithAdsLoaded();
  // Has to be chosen before the video is shown, since it applies to the next rewarded ad.
  ASSERT_TRUE(kit().SetNextRewardedOutcome("skipped"));
  Caller caller;
  ads->ShowRewardBasedVideo(caller.Callback());
  Seconds(5.1);
  EXPECT_EQ(caller.calls, std::vector<bool>{false});
  EXPECT_TRUE(log_.Contains("Is Success False"));
  EXPECT_EQ(MissionCounter("WATCH_AD"), 0);
  EXPECT_EQ(MissionCounter("WATCH_MULTIPLE_ADS"), 0);
}

// The facade keeps a single waiter. The second request takes the first one's place and is answered
// false right away, so when the first video ends nobody is waiting, and the mission is not counted
// although the video was completed.
TEST_F(AdsFacade, ASecondRequestReplacesTheWaitingCallerWhoIsNeverCalledBack) {
  auto* ads = StartWithAdsLoaded();
  Caller first, second;
  ads->ShowRewardBasedVideo(first.Callback());
  ads->ShowRewardBasedVideo(second.Callback());  // the first video is still playing: none is ready
  EXPECT_EQ(second.calls, std::vector<bool>{false});
  Seconds(5.1);
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(second.calls.size(), 1u);
  EXPECT_TRUE(log_.Contains("Is Success True")) << "the completion with no waiter is only logged";
  EXPECT_EQ(MissionCounter("WATCH_AD"), 0);
}

TEST_F(AdsFacade, ACompletionWithNoWaiterIsOnlyLogged) {
  auto* ads = MakeAds();
  ads->RewardedAdCallBack(true);
  EXPECT_TRUE(log_.Contains("Is Success True"));
  EXPECT_EQ(MissionCounter("WATCH_AD"), 0);
  EXPECT_EQ(MissionCounter("WATCH_MULTIPLE_ADS"), 0);
}

// The second request runs while the first is still inside its callback. The facade has to cope
// with being entered again and must hold no callback once both have returned. The counter ends the
// recursion after two answers.
TEST_F(AdsFacade, ACallerMayAskAgainFromInsideItsNoVideoAnswer) {
  auto* ads = MakeAds();
  int answers = 0;
  std::function<void(bool)> retryOnce = [&](bool) {
    if (++answers == 1) ads->ShowRewardBasedVideo(retryOnce);
  };
  ads->ShowRewardBasedVideo(retryOnce);
  EXPECT_EQ(answers, 2);
  EXPECT_FALSE(ads->rewardCallBack);
}

TEST_F(AdsFacade, OnlyTheGamePlayQuestionReportsInterstitialReadinessOncePerCall) {
  MakeRouter(Target::SERVICE);
  MakeFacade();
  auto* ads = MakeAds();
  // Events sent before the service is ready are dropped, so without this the first Ads_No would be
  // lost.
  FinishDependencyCheck();
  EXPECT_FALSE(ads->isGamePlayAdReadyToShow());
  EXPECT_FALSE(ads->isMenuAdReadyToShow());
  ads->ShowPlacementAd();  // nothing loaded: nothing happens
  EXPECT_FALSE(kit().showingFullscreen());
  Seconds(1.1);
  EXPECT_TRUE(ads->isMenuAdReadyToShow());
  EXPECT_TRUE(ads->isGamePlayAdReadyToShow());
  EXPECT_TRUE(ads->isGamePlayAdReadyToShow());
  // Three gameplay questions give three lines. The two menu questions asked so far leave none.
  EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{EventLine("Ads_No"), EventLine("Ads_Yes"), EventLine("Ads_Yes")}));

  ads->ShowPlacementAd();
  EXPECT_TRUE(kit().showingFullscreen());
  EXPECT_FALSE(ads->isMenuAdReadyToShow()) << "the interstitial on hand is used up";
}

TEST_F(AdsFacade, WithoutAnAnalyticsFacadeTheReadinessAnswerStillComes) {
  auto* ads = StartWithAdsLoaded();
  EXPECT_TRUE(ads->isGamePlayAdReadyToShow());
}

TEST_F(AdsFacade, PaidImpressionsReachTheAttributionBridgeWithTheirKindCodeAndEcpm) {
  auto* bridge = Make("Attribution")->AddComponent<RecordingBridge>();
  engine::AdsKitSettings settings;
  // Revenue is per impression and eCPM per thousand, so 0.0021 × 1000 gives the 2.1 expected
  // below.
  settings.revenue = 0.0021;
  kit().Configure(settings);
  auto* ads = MakeAds();
  Frames(1);
  EXPECT_EQ(bridge->initialized, 1) << "the kit's ready reaches the bridge";
  Seconds(1.1);
  ads->ShowRewardBasedVideo([](bool) {});
  Seconds(5.1);
  ads->RequestBanner();
  ads->ShowHideNativeAd(true);
  Seconds(1.1);
  ads->ShowPlacementAd();
  // Gives the full-screen ad time to close before the next one is shown.
  Seconds(2.1);
  ads->ShowAppOpen();
  Seconds(2.1);
  // This impression is shown as well, but the bridge must still hold only the five earlier
  // records.
  ASSERT_TRUE(kit().ShowRewardedInterstitial(nullptr));  // a kind the game does not report

  ASSERT_EQ(bridge->records.size(), 5u);
  const auto& r = bridge->records[0];
  EXPECT_EQ(r.platform, "StandInNetwork");
  EXPECT_EQ(r.mediationPlatform, "REWARDED") << "the ad format";
  EXPECT_EQ(r.adId, "unit-rewarded") << "the ad unit that served it";
  EXPECT_EQ(r.adType, 1);
  EXPECT_DOUBLE_EQ(r.ecpm, 2.1);
  std::vector<int> codes;
  for (const auto& rec : bridge->records) codes.push_back(rec.adType);
  // In the order shown: rewarded 1, banner 5, native 10, interstitial 3, app open 2.
  EXPECT_EQ(codes, (std::vector<int>{1, 5, 10, 3, 2}));
  EXPECT_EQ(bridge->records[1].adId, "unit-banner");

  // The facade must notice that the bridge is gone instead of calling a destroyed object.
  host().DestroyNow(&bridge->node());
  ads->RemoveBanner();
  ads->RequestBanner();  // a new impression with no bridge: nothing reported, nothing breaks
  EXPECT_EQ(kit().impressions(AdFormat::Banner), 2);
}

TEST_F(AdsFacade, TheMrecPanelSwapsTheBannerForTheMrecOnceOneHasLoaded) {
  auto* ads = MakeAds();
  ads->RequestBanner();
  engine::Node* panel = Make("Panel");
  // Off before the component is added, so that the first switch-on is the one the test makes
  // itself.
  panel->SetActive(false);
  panel->AddComponent<CustomNativeController>();

  panel->SetActive(true);  // before any MREC has loaded
  // The panel hides the banner even when it has no MREC to put in its place. Closing the panel
  // brings the banner back in both cases.
  EXPECT_FALSE(kit().bannerVisible());
  EXPECT_FALSE(kit().mrecVisible());
  panel->SetActive(false);
  EXPECT_TRUE(kit().bannerVisible());

  Seconds(1.1);
  EXPECT_TRUE(MConstants::ISNATIVE_AD_LOADED) << "the kit's MREC-loaded event";
  panel->SetActive(true);
  EXPECT_FALSE(kit().bannerVisible());
  EXPECT_TRUE(kit().mrecVisible());
  EXPECT_EQ(kit().mrecPosition(), ads->nativeBannerPosition);
  panel->SetActive(false);
  EXPECT_FALSE(kit().mrecVisible());
  EXPECT_TRUE(kit().bannerVisible());
  EXPECT_EQ(kit().bannerPosition(), ads->bannerPosition);
}

TEST_F(AdsFacade, ALaterFacadeReplacesTheStaticReference) {
  auto* first = MakeAds();
  auto* second = MakeAds();
  EXPECT_NE(first, second);
  EXPECT_EQ(AdsManager::instance.Get(), second);
  // The first facade still exists, but the reference does not fall back to it.
  host().DestroyNow(&second->node());
  EXPECT_FALSE(AdsManager::instance) << "reads as absent once destroyed";
}

}  // namespace
