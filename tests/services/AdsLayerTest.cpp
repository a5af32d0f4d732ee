// The in-house ads layer: its flags, the controller's states and reward events, the reachability
// probe against a web server of the test's own on the loopback address, and the listener's retries.
#include <gtest/gtest.h>

#include "core/AdController.h"
#include "engine/Clock.h"
#include "engine/platform/HttpClient.h"
#include "services/InternetCheck.h"
#include "services/MediationInitialization.h"
#include "services/NetworkAdListener.h"
#include "support/LoopbackHttpServer.h"
#include "ServicesFixture.h"

namespace {

using States = AdConstants::States;
using testing_support::AnalyticsLines;
using testing_support::LoopbackHttpServer;

// The reward events are static and outlive a test, while the handlers added to them capture the
// test's locals by reference. The destructor clears them so that no later test calls into a dead
// stack frame.
class AdsLayer : public testing_support::ServicesTest {
 protected:
  ~AdsLayer() override {
    AdController::gaveRewardMethod.Clear();
    AdController::noRewardedVideoMethod.Clear();
    AdController::cancelRewardedAdMethod.Clear();
  }
  AdController* MakeController() { return Make("AdController")->AddComponent<AdController>(); }
  // Gives the probe its mediation object before any frame runs, since the probe's first frame may
  // already start the mediation.
  InternetCheck* MakeProbe() {
    auto* probe = Make("InternetCheck")->AddComponent<InternetCheck>();
    probe->mediationInitialization = Make("Mediation")->AddComponent<MediationInitialization>();
    return probe;
  }
  // Replaces the whole device profile. An empty argument leaves its setting out altogether instead
  // of storing an empty string.
  static void UseProbe(const std::string& url, const std::string& timeout = {}) {
    engine::DeviceProfile profile;
    if (!url.empty()) profile.values[InternetCheck::kUrlSetting] = url;
    if (!timeout.empty()) profile.values[InternetCheck::kTimeoutSetting] = timeout;
    engine::Device::SetProfile(profile);
  }
  /// Runs the probe to its answer.
  void Probe(InternetCheck* probe) {
    // The request runs outside the frame loop. Waiting finishes the transfer, but the probe only
    // reads the answer in a frame, so frames have to follow.
    probe->CheckInternetAvailablity();
    host().System<engine::HttpClient>().WaitForTransfers();
    Frames(2);
  }
  // The expected line in full, so a comparison also checks that nothing else was written. For true
  // the value is Net_True.
  static std::string NetLine(bool up) {
    return std::string("{\"kind\":\"custom\",\"name\":\"Ads_Analysis\",\"values\":{\"1.0\":\"Net_") +
           (up ? "True" : "False") + "\"}}";
  }
};

// Three flags are cleared and must read false from a reopened store. Consent is not touched and
// must still be true.
TEST_F(AdsLayer, TheFlagsAreYesUntilClearedAndClearingReachesTheStoreAtOnce) {
  EXPECT_TRUE(AdConstants::shouldDisplayAds());
  EXPECT_TRUE(AdConstants::userConsentFunc());
  EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
  EXPECT_TRUE(AdConstants::shouldDisplayCPMenu());
  MakeController();
  AdConstants::disableAds();
  AdConstants::userHasRatedApp();
  AdConstants::userHasClickedCrossPromo();
  engine::KeyValueStore::CloseInstance();  // what was flushed is what a new start reads
  EXPECT_FALSE(AdConstants::shouldDisplayAds());
  EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
  EXPECT_FALSE(AdConstants::shouldDisplayCPMenu());
  EXPECT_TRUE(AdConstants::userConsentFunc());
}

// Every case enters its state, even with ads off, but only a pause with ads on raises the count
// from 1 to 2, and only the internet check with ads on starts the probe.
TEST_F(AdsLayer, TheControllerCountsPausesRunsTheProbeOnItsStateAndDoesNothingWhileAdsAreOff) {
  auto* controller = MakeController();
  InternetCheck* probe = MakeProbe();
  struct Case {
    const char* what;
    bool adsOn;
    States state;
    int adCount;
    bool probed;
  };
  for (const Case& c : {Case{"pause", true, States::OnPause, 2, false}, Case{"pause, ads off", false, States::OnPause, 1, false},
                        Case{"internet check", true, States::InternetCheck, 1, true},
                        Case{"internet check, ads off", false, States::InternetCheck, 1, false},
                        Case{"more games, ads off", false, States::OnMoreGames, 1, false},
                        Case{"main menu", true, States::OnMainMenu, 1, false}}) {
    SCOPED_TRACE(c.what);
    // Written straight to the store between cases on one controller, so the controller has to go
    // by the stored value at the time of each call.
    engine::KeyValueStore::Instance().SetInt("ADS_KEY", c.adsOn ? 1 : 0);
    controller->staticAdCount = 1;
    log_.Clear();
    controller->ShowFullScreenAd(c.state);
    EXPECT_EQ(AdConstants::currentState, c.state);
    EXPECT_EQ(controller->staticAdCount, c.adCount);
    Frames(2);
    EXPECT_EQ(log_.Contains("------No Internet------"), c.probed) << "no address is set: the probe says offline";
  }
  EXPECT_FALSE(probe->isInternetAvailable);
}

TEST_F(AdsLayer, TheRewardEventsCallTheirHandlersAndAMissingVideoIsReportedOnlyWhenSomeoneListens) {
  auto* controller = MakeController();
  // With a router in place, the empty log after the next call is due to the missing listener and
  // not to a missing target.
  MakeRouter(Target::ENGINE);
  controller->NoRewardedAdAvailable();
  EXPECT_TRUE(AnalyticsLines("custom").empty());
  int noVideo = 0, reward = 0, cancel = 0;
  AdController::noRewardedVideoMethod.Add([&] { ++noVideo; });
  AdController::gaveRewardMethod.Add([&] { ++reward; });
  AdController::cancelRewardedAdMethod.Add([&] { ++cancel; });
  controller->NoRewardedAdAvailable();
  EXPECT_EQ(noVideo, 1);
  EXPECT_EQ(AnalyticsLines("custom"),
            (std::vector<std::string>{"{\"kind\":\"custom\",\"name\":\"Ads_Analysis\",\"values\":{\"1.0\":\"NO_REWARD\"}}"}));
  // Set by hand so that the last check can show it cleared once both the reward and the cancel
  // have been handled.
  AdConstants::sawRewardedAd = true;
  controller->GaveReward();
  controller->CancelRewardedAd();
  EXPECT_EQ(reward, 1);
  EXPECT_EQ(cancel, 1);
  EXPECT_FALSE(AdConstants::sawRewardedAd);
}

// Five outcomes of one check. A 503 is an answer, yet it counts as offline just like a time-out, a
// refused connection or a missing address.
TEST_F(AdsLayer, TheProbeSaysOnlineOnlyForAnAnsweredPageAndOfflineForEveryErrorOrNoAddress) {
  LoopbackHttpServer ok(LoopbackHttpServer::Mode::Answer, 200);
  LoopbackHttpServer failing(LoopbackHttpServer::Mode::Answer, 503);
  LoopbackHttpServer silent(LoopbackHttpServer::Mode::Silent);
  struct Case {
    const char* what;
    std::string url;
    std::string timeout;
    bool online;
  };
  for (const Case& c : {Case{"answered", ok.Url(), "", true}, Case{"server error", failing.Url(), "", false},
                        Case{"no answer before the time-out", silent.Url(), "0.2", false},
                        Case{"refused", LoopbackHttpServer::Refused(), "", false}, Case{"no address", "", "", false}}) {
    SCOPED_TRACE(c.what);
    // The analytics file would otherwise keep the line of the case before, and the comparison
    // below expects exactly one.
    engine::Storage::Remove(engine::AnalyticsFile::Path());
    log_.Clear();
    UseProbe(c.url, c.timeout);
    // This flag and isInternetAvailable start at the opposite of the expected result, so a probe
    // that leaves them alone fails the case.
    AdConstants::shouldShowRateMenu = !c.online;
    InternetCheck* probe = MakeProbe();
    Frames(1);  // its first frame starts the mediation on a device with a network
    // The first frame has already set this flag. It is cleared so that the later check sees only
    // what the probe's answer did.
    probe->initializeMediation = false;
    probe->isInternetAvailable = !c.online;
    Probe(probe);
    EXPECT_EQ(probe->isInternetAvailable, c.online);
    EXPECT_EQ(AdConstants::shouldShowRateMenu, c.online);
    EXPECT_EQ(log_.Contains("------Internet Available------"), c.online);
    EXPECT_EQ(log_.Contains("------No Internet------"), !c.online);
    EXPECT_EQ(probe->initializeMediation, c.online);
    // The two flags are opposites after an answer: online asks for the mediation, offline for the
    // ad controller.
    EXPECT_EQ(probe->initializeAdController, !c.online);
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{NetLine(c.online)}));
    // Removes this case's probe at once, so that the next case runs with a single one.
    host().DestroyNow(&probe->node());
  }
  // The probe's first frame must not send a request of its own, or the answering server would have
  // counted two.
  EXPECT_EQ(ok.requests(), 1);
}

// The missing address takes the same route as a real answer, through the next frame, so callers
// never see the result inside the call itself.
TEST_F(AdsLayer, WithoutAnAddressTheProbeAnswersOfflineOnTheNextFrameWithoutARequest) {
  UseProbe("");
  InternetCheck* probe = MakeProbe();
  probe->CheckInternetAvailablity();
  Frames(1);  // the answer is handed over at the start of this frame and read in its routine phase
  EXPECT_TRUE(log_.Contains("------No Internet------"));
  EXPECT_EQ(host().System<engine::HttpClient>().pending(), 0);
}

// The server never replies, so the request is still open after one frame when the probe is
// destroyed. The 0.3 time-out then ends it, and that late result must neither log nor send an
// event.
TEST_F(AdsLayer, AProbeWhoseObjectGoesBeforeTheAnswerLeavesNothingBehind) {
  LoopbackHttpServer silent(LoopbackHttpServer::Mode::Silent);
  UseProbe(silent.Url(), "0.3");
  InternetCheck* probe = MakeProbe();
  probe->CheckInternetAvailablity();
  Frames(1);
  host().DestroyNow(&probe->node());
  host().System<engine::HttpClient>().WaitForTransfers();
  Frames(2);  // the late answer finds no probe
  EXPECT_FALSE(log_.Contains("------No Internet------"));
  EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(AdsLayer, TheFirstFrameStartsTheMediationWhenTheDeviceHasANetwork) {
  InternetCheck* probe = MakeProbe();
  Frames(1);
  EXPECT_TRUE(probe->initializeMediation);
  EXPECT_TRUE(probe->isInternetAvailable);
  EXPECT_TRUE(log_.Contains("Initializing the ads mediation"));

  // Only the reachability differs from the first half. It is set before the second probe is made,
  // because the probe decides in its first frame.
  engine::DeviceProfile offline;
  offline.reachability = engine::NetworkReachability::NotReachable;
  engine::Device::SetProfile(offline);
  log_.Clear();
  InternetCheck* second = MakeProbe();
  Frames(1);
  EXPECT_FALSE(second->initializeMediation);
  EXPECT_FALSE(log_.Contains("Initializing the ads mediation"));
}

// At a time scale of 0.001, thirty real seconds are only 0.03 seconds of game time, so a wait
// counted in game time would not end within this test.
TEST_F(AdsLayer, AFailedRequestIsRetriedAfterThirtyRealSecondsEvenWhileTheGameIsPausedAtMostThreeTimes) {
  auto* listener = Make("Listener")->AddComponent<NetworkAdListener>();
  engine::Time::SetTimeScale(0.001f);  // the pause menu's time scale
  using Kind = NetworkAdListener::AdKind;
  // Rewarded fails first but Static is retried first: the order comes from the kinds, not from the
  // order of failures.
  listener->RequestFailed(Kind::Rewarded);
  listener->RequestFailed(Kind::Static);
  Seconds(29.5);
  EXPECT_EQ(listener->requests[static_cast<int>(Kind::Static)], 0);
  ASSERT_TRUE(RunUntil([&] { return listener->requests[static_cast<int>(Kind::Static)] == 1; }, 1))
      << "the first kind in order goes first";
  EXPECT_EQ(listener->requests[static_cast<int>(Kind::Rewarded)], 0) << "one retry a frame";
  Frames(1);
  EXPECT_EQ(listener->requests[static_cast<int>(Kind::Rewarded)], 1);

  // One rewarded retry is already spent. Of these five failures only the first two are retried, 1
  // + 2 = 3, and each pause of 31 seconds is long enough for a further retry to show.
  for (int i = 0; i < 5; ++i) {
    listener->RequestFailed(Kind::Rewarded);
    Seconds(31);
  }
  EXPECT_EQ(listener->RetryOf(Kind::Rewarded).tryCount, 3);
  EXPECT_EQ(listener->requests[static_cast<int>(Kind::Rewarded)], 3);
}

// The limited pass asks for the static and the rewarded interstitial kinds but leaves out the
// video kind, which is requested only by the second pass.
TEST_F(AdsLayer, TheLoadingStepRunsOnTheMainThreadQueueAndSkipsVideosWhileAdsAreLimited) {
  MakeProbe();
  auto* listener = Make("Listener")->AddComponent<NetworkAdListener>();
  using Kind = NetworkAdListener::AdKind;
  AdConstants::limitAds = true;
  listener->loadAds();
  EXPECT_EQ(listener->requests[static_cast<int>(Kind::Static)], 0) << "queued, not run inline";
  Frames(1);
  EXPECT_EQ(listener->requests[static_cast<int>(Kind::Static)], 1);
  EXPECT_EQ(listener->requests[static_cast<int>(Kind::RewardedInterstitial)], 1);
  EXPECT_EQ(listener->requests[static_cast<int>(Kind::Video)], 0);
  AdConstants::limitAds = false;
  listener->loadAds();
  Frames(1);
  EXPECT_EQ(listener->requests[static_cast<int>(Kind::Video)], 1);
  EXPECT_EQ(listener->requests[static_cast<int>(Kind::Rewarded)], 1);
}

// Covers both ways a rewarded ad can end. An earned reward reports true at once and the close
// after it only tidies up, while a close without a reward reports false after a delay.
TEST_F(AdsLayer, TheListenersRewardSequencesHandTheirResultToTheAdsFacade) {
  auto* ads = MakeAds();
  auto* listener = Make("Listener")->AddComponent<NetworkAdListener>();
  std::vector<bool> results;
  ads->rewardCallBack = [&](bool ok) { results.push_back(ok); };
  listener->OnRewardEarned();
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_TRUE(AdConstants::sawRewardedAd);
  // Set so that the close has something to clear. Waiting 0.8 seconds goes well past the quarter
  // second after which a false could still arrive.
  MConstants::adViewed = true;
  listener->OnRewardClosed();  // the close that follows an earned reward reports nothing more
  Seconds(0.8);
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_FALSE(MConstants::adViewed);
  EXPECT_FALSE(AdConstants::sawCompleteRewardedAd);

  // The second sequence gets a waiter of its own, which adds to the same list, so the list shows
  // both results in order.
  ads->rewardCallBack = [&](bool ok) { results.push_back(ok); };
  listener->OnRewardClosed();  // closed without the reward
  // The total wait is 0.2 and then 0.3 seconds, one on each side of the quarter second.
  Seconds(0.2);
  EXPECT_EQ(results, (std::vector<bool>{true})) << "a quarter second passes first";
  Seconds(0.1);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

}  // namespace
