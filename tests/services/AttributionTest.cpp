// The attribution bridge between the ads kit and the attribution SDK stand-in.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/AttributionKit.h"
#include "services/AttributionIntegration.h"
#include "ServicesFixture.h"

namespace {

using engine::AdFormat;
using testing_support::AnalyticsLines;

// Sixteen characters, the length the first test expects to find in the analytics file as
// app_key_length, in place of the key itself.
constexpr const char* kKey = "0123456789abcdef";

class Attribution : public testing_support::ServicesTest {
 protected:
  engine::AttributionKit& sdk() { return host().System<engine::AttributionKit>(); }
  // The node stays inactive while the fields are filled in, so the bridge wakes on SetActive(true)
  // with its key already set. Waking is also when a key from the device settings replaces this
  // one, so appKey may differ from the argument once the call returns.
  AttributionIntegration* MakeBridge(const std::string& key = kKey) {
    engine::Node* n = Make("AttributionIntegration");
    n->SetActive(false);
    auto* bridge = n->AddComponent<AttributionIntegration>();
    bridge->appKey = key;
    bridge->enableLogging = true;
    bridge->attWaitInterval = 10;
    n->SetActive(true);
    return bridge;
  }
  // Starts from the kit's current settings and changes the two privacy answers alone, so whatever
  // a test configured earlier stays in force.
  void Answers(bool consent, bool gdpr) {
    engine::AdsKitSettings s = kit().settings();
    s.userConsent = consent;
    s.gdprApplies = gdpr;
    kit().Configure(s);
  }
  // Reads the whole analytics file from disk. A file that can't be opened gives an empty string,
  // so a check that some text is absent needs another beside it that expects text to be present.
  static std::string FileText() {
    std::ifstream in(engine::AnalyticsFile::Path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Looks for the text anywhere inside a line, so a key or token buried in a longer message is
  // found too.
  bool LogMentions(const std::string& text) const {
    for (const auto& line : log_.Lines()) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(Attribution, TheReadyAdsKitStartsTheSdkOnceWithItsSettingsAndTheKeyNeverReachesLogOrFile) {
  Answers(true, true);
  auto* bridge = MakeBridge();
  engine::AttributionKitSettings answer;
  // The SDK's answer carries the key as one of its own values. A bridge that logged the answer's
  // values would therefore leak it, and the checks on kKey below would fail.
  answer.attribution = {{"network", "Organic"}, {"install_token", "tok-8841"}, {"app_key", kKey}};
  sdk().Configure(answer);
  MakeAds();
  Frames(1);  // the kit is ready: the bridge hands over to the SDK
  EXPECT_EQ(sdk().preInitializeCount(), 1);
  ASSERT_EQ(sdk().initializeCount(), 1);
  EXPECT_TRUE(sdk().lastKeyMatched());
  EXPECT_TRUE(sdk().lastSettings().gdprArea);
  EXPECT_TRUE(sdk().lastSettings().logging);
  EXPECT_FALSE(sdk().lastSettings().debugMode);
  EXPECT_EQ(sdk().lastSettings().attWaitInterval, 10);
  EXPECT_FALSE(bridge->isInitialized) << "the SDK reports its start a frame later";
  Frames(1);
  EXPECT_TRUE(bridge->isInitialized);

  bridge->OnAdsInitialized();  // a second ready report
  Frames(1);
  EXPECT_EQ(sdk().initializeCount(), 1);
  EXPECT_TRUE(log_.Contains("initialised already"));

  EXPECT_TRUE(log_.Contains("install_token")) << "the answer's keys are logged";
  EXPECT_FALSE(LogMentions("tok-8841")) << "its values are not";
  EXPECT_FALSE(LogMentions(kKey));
  EXPECT_EQ(FileText().find(kKey), std::string::npos);
  // This also proves that the file was read: with an empty text the search for the key above would
  // pass for nothing.
  EXPECT_NE(FileText().find("\"app_key_length\":16"), std::string::npos);
}

TEST_F(Attribution, ARefusedConsentKeepsTheSdkOffAndItsImpressionsAwayUntilALaterReadyCarriesConsent) {
  Answers(false, true);
  auto* bridge = MakeBridge();
  auto* ads = MakeAds();
  Frames(2);
  EXPECT_EQ(sdk().preInitializeCount(), 0);
  EXPECT_EQ(sdk().initializeCount(), 0);
  EXPECT_TRUE(bridge->consentRefused());
  Seconds(1.1);
  ads->RequestBanner();
  Frames(1);
  // The kit did count the banner's impression, so the SDK's empty list means that the bridge held
  // the record back, not that no ad was shown.
  EXPECT_EQ(kit().impressions(AdFormat::Banner), 1);
  EXPECT_TRUE(sdk().impressions().empty()) << "no impression reaches the SDK without consent";

  Answers(true, true);
  // The ready report is repeated by hand after the new answer. The bridge reads the consent again
  // on each report, so the earlier refusal doesn't bind it and the start count goes from 0 to 1.
  bridge->OnAdsInitialized();
  Frames(1);
  EXPECT_EQ(sdk().initializeCount(), 1);
  EXPECT_TRUE(bridge->isInitialized);
}

TEST_F(Attribution, APaidRewardedVideoBecomesOneRecordWithItsKindCodeEcpmAndTheUnitThatServedIt) {
  MakeBridge();
  engine::AdsKitSettings settings;
  // Revenue is for a single impression, while eCPM is for a thousand: 0.0021 * 1000 = 2.1, the
  // value expected in the record. The tolerance allows for floating-point rounding.
  settings.revenue = 0.0021;
  kit().Configure(settings);
  auto* ads = MakeAds();
  Seconds(1.1);
  ads->ShowRewardBasedVideo([](bool) {});
  Seconds(5.1);
  ASSERT_EQ(sdk().impressions().size(), 1u);
  const engine::AttributionAdImpression& r = sdk().impressions()[0];
  EXPECT_EQ(r.adPlatform, "StandInNetwork");
  EXPECT_EQ(r.mediationPlatform, "REWARDED");
  EXPECT_EQ(r.adId, "unit-rewarded");
  // An optional left unset, which the analytics line has to write as null rather than leave out or
  // turn into an empty string.
  EXPECT_FALSE(r.adAppId);
  EXPECT_EQ(r.adType, 1);
  EXPECT_NEAR(r.ecpm, 2.1, 1e-12);
  EXPECT_EQ(r.currency, "USD");
  EXPECT_TRUE(r.isRendered);
  const auto lines = AnalyticsLines("attribution");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("\"ad_type\":1"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("\"ad_id\":\"unit-rewarded\""), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("\"ad_appid\":null"), std::string::npos) << lines.back();
}

TEST_F(Attribution, AFailedStartIsOnlyLoggedAndTheNextReadyTriesAgain) {
  auto* bridge = MakeBridge("NOT-A-KEY");
  MakeAds();
  Frames(2);
  EXPECT_FALSE(bridge->isInitialized);
  EXPECT_TRUE(log_.Contains("did not start, code 1"));
  EXPECT_FALSE(LogMentions("NOT-A-KEY"));

  bridge->appKey = kKey;
  bridge->OnAdsInitialized();
  Frames(1);
  // The counter counts attempts, not successes: one with the refused key and one with the good key
  // make 2.
  EXPECT_EQ(sdk().initializeCount(), 2);
  EXPECT_TRUE(bridge->isInitialized);
}

TEST_F(Attribution, TheFirstBridgeStaysALaterOneGoesAndTheDeviceSettingReplacesTheKey) {
  engine::DeviceProfile profile;
  // The profile has to be in place before MakeBridge, because the setting is read while the bridge
  // wakes.
  profile.values[AttributionIntegration::kAppKeySetting] = "fedcba9876543210";
  engine::Device::SetProfile(profile);
  auto* first = MakeBridge();
  EXPECT_EQ(first->appKey, "fedcba9876543210");
  engine::Node* second = &MakeBridge()->node();
  // The Ref turns false once its node is destroyed, so the node's end can be checked without
  // touching a dangling pointer.
  engine::Ref<engine::Node> secondRef(second);
  Frames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(AttributionIntegration::Instance(), first);
  EXPECT_EQ(AdAttribution::Current(), first);
}

}  // namespace
