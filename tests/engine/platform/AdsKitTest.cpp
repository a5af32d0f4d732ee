/*
 * Drives the ad kit through simulated frames and seconds and checks when ads fill, show, pay and
 * call back. The fixture fetches the kit from the test host, and Start() initializes it with one
 * made-up unit id per format. Time moves only when a test calls Frames, Seconds or RunUntil, so
 * checks sit just before and just after a deadline. Settings must be in place before Start(): they
 * come through Configure or from the device profile, which outlives a host and is therefore reset
 * after each test.
 */
#include "engine/platform/AdsKit.h"

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Device.h"
#include "support/EngineFixture.h"

namespace {

using engine::AdFormat;
using engine::AdsKit;

class AdsKitTest : public testing_support::EngineTest {
 protected:
  // The profile is set through static calls, so one left behind would shape the kits of later
  // tests.
  ~AdsKitTest() override { engine::Device::Reset(); }
  AdsKit& kit() { return host().System<AdsKit>(); }
  // Each id is "unit-" plus the format's key, for example "unit-banner" or "unit-mrec"; the
  // impression test compares against these strings.
  void Start() {
    engine::AdUnits units;
    for (int i = 0; i < engine::kAdFormatCount; ++i) {
      units.ids[i] = "unit-" + std::string(engine::AdFormatKey(static_cast<AdFormat>(i)));
    }
    kit().Initialize(units, [this] { ++readyCalls_; });
  }
  int readyCalls_ = 0;
};

TEST_F(AdsKitTest, ReadyComesInALaterFrameAndEveryFormatFillsOneSecondAfterIt) {
  EXPECT_FALSE(kit().IsRewardedReady());
  Start();
  EXPECT_EQ(readyCalls_, 0) << "never inline";
  Frames(1);
  EXPECT_EQ(readyCalls_, 1);
  EXPECT_TRUE(kit().initialized());
  // The load time is one second: 0.95 s stops just short of it, and the further 0.1 s brings the
  // total to 1.05 s, just past it.
  Seconds(0.95);
  for (int i = 0; i < engine::kAdFormatCount; ++i) EXPECT_FALSE(kit().IsReady(static_cast<AdFormat>(i)));
  Seconds(0.1);
  for (int i = 0; i < engine::kAdFormatCount; ++i) EXPECT_TRUE(kit().IsReady(static_cast<AdFormat>(i))) << i;

  // Adding 10 instead of 1 tells the two callbacks apart: 1 + 10 = 11, while a repeat of the first
  // callback would give 12.
  kit().Initialize({}, [this] { readyCalls_ += 10; });
  Frames(1);
  EXPECT_EQ(readyCalls_, 11) << "a second start only calls its own callback";
}

TEST_F(AdsKitTest, ARewardedVideoPlaysFiveRealSecondsEvenWhenTheGameIsPausedAndIsEarned) {
  Start();
  Seconds(1.1);
  std::vector<bool> results;
  ASSERT_TRUE(kit().ShowRewarded([&](bool earned) { results.push_back(earned); }));
  EXPECT_FALSE(kit().IsRewardedReady()) << "the shown video is used up";
  // With the game clock stopped, only real time can end the video. The checks at 4.9 s and 5.1 s
  // enclose its five-second length.
  engine::Time::SetTimeScale(0);
  Seconds(4.9);
  EXPECT_TRUE(results.empty());
  Seconds(0.2);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(kit().IsRewardedReady());
  // The video closed at about 5.0 s, so the next load is due at about 6.0 s; this step reaches
  // 6.15 s.
  Seconds(1.05);
  EXPECT_TRUE(kit().IsRewardedReady()) << "the next video fills a load time after the last one closed";
}

TEST_F(AdsKitTest, ScriptLinesSetTheOutcomeOfTheNextVideoOnly) {
  Start();
  Seconds(1.1);
  std::vector<bool> results;
  // Waits for a fill, shows the video and runs 5.1 s so that its result has arrived on return. A
  // failed ASSERT leaves only this lambda, not the test around it.
  auto play = [&] {
    ASSERT_TRUE(RunUntil([&] { return kit().IsRewardedReady(); }, 3));
    ASSERT_TRUE(kit().ShowRewarded([&](bool earned) { results.push_back(earned); }));
    Seconds(5.1);
  };
  // The scripted outcome is used up by the first play, so the second returns to the default and
  // the results read false, then true.
  EXPECT_TRUE(kit().SetNextRewardedOutcome("skipped"));
  play();
  play();
  EXPECT_EQ(results, (std::vector<bool>{false, true}));

  ASSERT_TRUE(RunUntil([&] { return kit().IsRewardedReady(); }, 3));
  // Unlike "skipped", this acts at once: the video that was already loaded is withdrawn. The
  // following load fills again after the usual second.
  EXPECT_TRUE(kit().SetNextRewardedOutcome("nofill"));
  EXPECT_FALSE(kit().IsRewardedReady());
  EXPECT_FALSE(kit().ShowRewarded([&](bool) { FAIL() << "no video, no callback"; }));
  Seconds(1.05);
  EXPECT_TRUE(kit().IsRewardedReady());

  // An unknown word is refused and logged with its exact text.
  EXPECT_FALSE(kit().SetNextRewardedOutcome("Earned"));
  EXPECT_TRUE(log_.Contains("Unknown rewarded-video outcome 'Earned'"));
}

TEST_F(AdsKitTest, AFormatWithoutFillIsNeverReadyUntilFillReturns) {
  engine::AdsKitSettings settings;
  settings.Fill(AdFormat::Interstitial) = false;
  kit().Configure(settings);
  Start();
  // Five load times pass, so a format that is still not ready is without fill and not merely slow.
  // The rewarded format, left on, shows that loading itself works.
  Seconds(5);
  EXPECT_FALSE(kit().IsInterstitialReady());
  EXPECT_FALSE(kit().ShowInterstitial());
  EXPECT_TRUE(kit().IsRewardedReady());
  // Turning fill back on needs no new Initialize; an ad is there within one load time.
  kit().SetFill(AdFormat::Interstitial, true);
  Seconds(1.05);
  EXPECT_TRUE(kit().IsInterstitialReady());
}

TEST_F(AdsKitTest, OnlyOneFullScreenAdShowsAtATime) {
  Start();
  Seconds(1.1);
  ASSERT_TRUE(kit().ShowInterstitial());
  EXPECT_TRUE(kit().showingFullscreen());
  // The rewarded ad stays loaded, which proves that the refusal below comes from the occupied
  // screen and not from a lack of fill.
  EXPECT_TRUE(kit().IsRewardedReady());
  EXPECT_FALSE(kit().ShowRewarded([](bool) { FAIL() << "refused shows call nothing back"; }));
  EXPECT_FALSE(kit().ShowAppOpen());
  // An interstitial lasts two seconds by default. Its replacement starts loading when it closes,
  // so it is missing here and present 1.05 s later.
  Seconds(2.05);
  EXPECT_FALSE(kit().showingFullscreen());
  EXPECT_FALSE(kit().IsInterstitialReady());
  Seconds(1.05);
  EXPECT_TRUE(kit().IsInterstitialReady());
}

TEST_F(AdsKitTest, ImpressionsReportRevenueWithNetworkAdUnitAndFormat) {
  std::vector<engine::AdInfo> paid, mrecs;
  // Both handlers are set before Start() so that the first load and the first impression are
  // caught.
  kit().SetRevenuePaidHandler([&](const engine::AdInfo& info) { paid.push_back(info); });
  kit().SetMrecLoadedHandler([&](const engine::AdInfo& info) { mrecs.push_back(info); });
  Start();
  // A banner may be requested before it has loaded: it counts as visible at once, but its
  // impression waits for the fill.
  kit().ShowBanner(engine::AdPosition::TopCenter);
  EXPECT_TRUE(kit().bannerVisible());
  EXPECT_EQ(kit().bannerPosition(), engine::AdPosition::TopCenter);
  Seconds(0.5);
  EXPECT_TRUE(paid.empty()) << "nothing is paid before the banner has an ad";
  Seconds(0.6);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].format, AdFormat::Banner);
  EXPECT_EQ(paid[0].formatLabel, "BANNER");
  EXPECT_EQ(paid[0].adUnitId, "unit-banner");
  EXPECT_EQ(paid[0].networkName, "StandInNetwork");
  EXPECT_DOUBLE_EQ(paid[0].revenue, 0.001);
  // The MREC handler reports the load, not a showing: no MREC has been shown yet.
  ASSERT_EQ(mrecs.size(), 1u);
  EXPECT_EQ(mrecs[0].adUnitId, "unit-mrec");

  kit().ShowBanner(engine::AdPosition::TopCenter);  // already showing: no new impression
  kit().HideBanner();
  kit().ShowBanner(engine::AdPosition::BottomCenter);
  kit().ShowMrec(engine::AdPosition::Centered);
  // A null callback is accepted. With the earlier banner, the banner shown again after hiding, and
  // the MREC, this makes four paid impressions, and they arrive without a frame in between.
  ASSERT_TRUE(kit().ShowRewarded(nullptr));
  ASSERT_EQ(paid.size(), 4u);
  EXPECT_EQ(paid[1].format, AdFormat::Banner);
  EXPECT_EQ(paid[2].format, AdFormat::Mrec);
  EXPECT_EQ(paid[3].formatLabel, "REWARDED");
  EXPECT_EQ(kit().impressions(AdFormat::Banner), 2);
  EXPECT_EQ(mrecs.size(), 1u) << "the MREC loaded once";
}

TEST_F(AdsKitTest, TheDeviceProfileSetsFillTimesOutcomesAndAnswers) {
  engine::DeviceProfile profile;
  // The entry for one format overrides the general one: "ads.fill" turns fill off, and
  // "ads.fill.rewarded" turns it back on for rewarded videos alone.
  profile.values = {{"ads.fill", "0"},           {"ads.fill.rewarded", "1"},  {"ads.load_seconds", "2"},
                    {"ads.rewarded_seconds", "3"}, {"ads.rewarded_outcome", "skipped"}, {"ads.gdpr", "1"},
                    {"ads.consent", "0"},        {"ads.network", "Net"},       {"ads.revenue", "0.5"},
                    {"ads.init_seconds", "0.5"}, {"ads.interstitial_seconds", "oops"}};
  // Must come before the first kit() call in this test, because the kit takes its settings from
  // the profile when it is created.
  engine::Device::SetProfile(profile);
  const auto s = engine::AdsKitSettings::FromProfile();
  EXPECT_FALSE(s.fill[static_cast<int>(AdFormat::Banner)]);
  EXPECT_FALSE(s.fill[static_cast<int>(AdFormat::Interstitial)]);
  EXPECT_TRUE(s.fill[static_cast<int>(AdFormat::Rewarded)]);
  EXPECT_EQ(s.loadSeconds, 2);
  EXPECT_EQ(s.rewardedSeconds, 3);
  EXPECT_EQ(s.initSeconds, 0.5);
  EXPECT_EQ(s.interstitialSeconds, 2) << "a bad value keeps the default";
  EXPECT_TRUE(log_.Contains("ads.interstitial_seconds needs a number of seconds from 0, got 'oops'"));
  EXPECT_EQ(s.rewardedOutcome, engine::RewardedOutcome::Skipped);
  EXPECT_TRUE(s.gdprApplies);
  EXPECT_FALSE(s.userConsent);
  EXPECT_EQ(s.networkName, "Net");
  EXPECT_EQ(s.revenue, 0.5);

  // A kit created on this profile follows it.
  Start();
  // Start-up takes 0.5 s and loading 2 s, so the rewarded video is due at 2.5 s.
  Seconds(2.6);
  EXPECT_TRUE(kit().IsRewardedReady());
  EXPECT_FALSE(kit().IsInterstitialReady());
  EXPECT_TRUE(kit().IsGdprApplicable());
  EXPECT_FALSE(kit().HasUserConsent());
}

}  // namespace
