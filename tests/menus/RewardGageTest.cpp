/*
 * Builds a level-end menu in code and checks how a swinging needle turns a level's gold into a
 * payment. The needle's angle selects a sector, the sector supplies the multiplier, and the menu
 * total, the coin effect and the count-up follow before the player record is credited. Opening the
 * menu hands the gauge its coins, so the payment tests open it first and compare the record's gold
 * before and after. Video, plain and fixed payments exclude one another, which is why some tests
 * press several buttons in a row. The waits decide which step of the sequence an assertion sees.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "levels/GameOverMenuManager.h"
#include "levels/LevelFixture.h"
#include "menus/ContinueButton.h"
#include "menus/Needle.h"
#include "menus/NumberAnimatorScript.h"
#include "menus/RewardGageSystem.h"
#include "menus/WatchVideoButton.h"

namespace {

// Five sectors over 180 degrees: 0-36 pays x2, 36-72 x3, 72-108 x5, 108-144 x3, 144-180 x4.
const std::vector<TriangleData> kSectors = {{20, 2}, {20, 3}, {20, 5}, {20, 3}, {20, 4}};

class Gauge : public testing_support::LevelTest {
 protected:
  Gauge() {
    // The lookup comes first so that a scene already registered under this name is kept. The empty
    // builder is enough because the tests only ask for the active scene's name.
    if (!engine::SceneRegistry::Find("UIScene")) engine::SceneRegistry::Register("UIScene", [](engine::Scene&) {});
    hud = MakeHud();
    hud->noVideoPopup = Make("NoVideo", &hud->node());
    hud->noVideoPopup->SetActive(false);
    hud->loading = Make("Loading", &hud->node());
    hud->loading->SetActive(false);
    Frames(1);

    // The menu stays inactive while its parts are wired. Open() activates it once the level's
    // result is set, so the gauge starts with real coins.
    engine::Node* menuNode = Make("GameOverMenu", &hud->node());
    menuNode->SetActive(false);
    menu = menuNode->AddComponent<GameOverMenuManager>();
    menu->totalAmountText = Make("Total", menuNode)->AddComponent<engine::Label>();
    engine::Node* counterNode = Make("GoldCounter", menuNode);
    counter = counterNode->AddComponent<NumberAnimatorScript>();
    counter->goldTextGui = Make("Gold", counterNode)->AddComponent<engine::Label>();

    engine::Node* meter = Make("RewardMeter", menuNode);
    meter->SetActive(false);
    gauge = meter->AddComponent<RewardGageSystem>();
    gauge->totalAngle = 180;
    gauge->rewardTrianglesData = kSectors;
    gauge->animatorScript = counter;
    gauge->coin1xAnimation = Make("Coin1x", meter);
    gauge->coin2xAnimation = Make("Coin2x", meter);
    engine::Node* pivot = Make("Pivot", meter);
    engine::Node* tip = Make("Needle", pivot);
    // The tip sits straight above the pivot, so an unturned pivot reads 90 degrees, the middle of
    // the 180 degree gauge. PointAt() relies on this offset.
    tip->transform.SetLocalPosition({0, 1, 0});
    needle = tip->AddComponent<Needle>();
    needle->parent = pivot;
    needle->maxAngle = 90;
    needle->rotationSpeed = 60;
    gauge->needle = needle;
    engine::Node* labels = Make("Labels", meter);
    // One label per sector, made in sector order: the highlight test takes a label's child index
    // as its sector index.
    for (size_t i = 0; i < kSectors.size(); ++i) Make("x" + std::to_string(i), labels)->AddComponent<engine::Label>();
    gauge->multiplierTextsParent = labels;
    engine::Node* videoNode = Make("Video", meter);
    videoNode->AddComponent<engine::Button>();
    auto* video = videoNode->AddComponent<WatchVideoButton>();
    video->rewardGage = gauge;
    video->coinAmountText = Make("VideoCoins", &video->node())->AddComponent<engine::Label>();
    videoButton = video;
    auto* plain = Make("Continue", meter)->AddComponent<ContinueButton>();
    plain->rewardGage = gauge;
    plain->coinAmountText = Make("ContinueCoins", &plain->node())->AddComponent<engine::Label>();
    continueButton = plain;
  }

  /// The level-end menu opens after a win worth `coins` and the gauge starts.
  void Open(int coins) {
    // The win, the level and the headshot values have to be in place before the menu is activated,
    // because activation works out the gauge's coins from them.
    MConstants::isPlayerWin = true;
    MConstants::CurrentLevelNumber = 7;
    menu->rewardMeter = &gauge->node();
    menu->HeadShotRewardMultiply = 10;
    // A win is worth 100 plus 10 per headshot, so 120 coins need (120 - 100) / 10 = 2 headshots.
    // The division drops remainders, so `coins` must be 100 plus a multiple of 10.
    hud->headShotCount = (coins - 100) / 10;
    menu->node().SetActive(true);
    // A failed ASSERT here leaves only this helper, and the calling test runs on.
    ASSERT_EQ(gauge->earnedCoins, coins);
    Frames(1);
  }
  /// Turns the pivot so the needle reads `angle` degrees (0 pointing right, 180 left) and stops it.
  void PointAt(float angle) {
    // The swing is switched off first, otherwise the next frame would turn the pivot away from the
    // chosen angle.
    needle->canRotate = false;
    // For 50 degrees the pivot turns by -40, which tips the upright needle 40 degrees to the right
    // and leaves it 50 degrees above the right-hand side.
    needle->parent->transform.SetLocalRotation(engine::Quat::Euler(0, 0, angle - 90));
  }
  int Gold() { return PlayerDataController::Instance->playerData.PlayerGold; }
  AdsManager* AdsWithVideo() {
    AdsManager* ads = MakeAds();
    // A video is not available at once. The wait lets one load, and the check after it keeps a
    // test from mistaking a missing video for a gauge result.
    Seconds(1.1);
    EXPECT_TRUE(ads->isAdReady());
    return ads;
  }
  /// Runs a payment sequence to its end (video, coin effect, count-up and pay-out).
  void FinishPayment() { Seconds(3.0); }

  HudMenuManager* hud = nullptr;
  GameOverMenuManager* menu = nullptr;
  RewardGageSystem* gauge = nullptr;
  Needle* needle = nullptr;
  NumberAnimatorScript* counter = nullptr;
  WatchVideoButton* videoButton = nullptr;
  ContinueButton* continueButton = nullptr;
};

TEST_F(Gauge, TheSectorUnderAnAngleIsTheFirstWhoseRunningSumPassesItAndTheLastBeyond) {
  // Each 20 percent share spans 36 degrees, giving running sums of 36, 72, 108, 144 and 180. The
  // sum must exceed the angle, so exactly 36 already belongs to sector 1. No sum exceeds 180 or
  // 300, and both fall to sector 4, while -10 is below the first sum and gives sector 0.
  const std::pair<float, int> cases[] = {{-10, 0}, {0, 0}, {35.9f, 0}, {36, 1}, {107.9f, 2},
                                         {108, 3}, {179.9f, 4}, {180, 4}, {300, 4}};
  for (auto [angle, sector] : cases) EXPECT_EQ(gauge->SectorAt(angle), sector) << angle;
  gauge->rewardTrianglesData.clear();
  EXPECT_EQ(gauge->SectorAt(10), -1);
  gauge->earnedCoins = 70;
  EXPECT_EQ(gauge->GetRewardCoins(), 70) << "a gauge without sectors offers the level's gold";
}

TEST_F(Gauge, TheMultiplierFollowsTheNeedlePosition) {
  Open(120);
  // With 120 coins the five sectors offer 120 x 2 = 240, x 3 = 360, x 5 = 600, x 3 = 360 and x 4 =
  // 480.
  const std::pair<float, int> cases[] = {{5, 240}, {50, 360}, {90, 600}, {130, 360}, {175, 480}};
  for (auto [angle, coins] : cases) {
    PointAt(angle);
    EXPECT_NEAR(needle->GetAngle(), angle, 1e-3f);
    EXPECT_EQ(gauge->GetRewardCoins(), coins) << angle;
  }
}

TEST_F(Gauge, TheNeedleSweepsAtConstantSpeedBetweenPlusAndMinusItsHalfSwing) {
  // maxAngle 90 at 60 per second: +90 at 0 s, -90 at 0.75 s, +90 again at 1.5 s.
  const std::pair<float, float> cases[] = {{0, 90}, {0.375f, 0}, {0.75f, -90}, {1.125f, 0}, {1.4999f, 89.976f}};
  // A full sweep covers 180 degrees in 0.75 s, so 0.0001 s before the end of the cycle the needle
  // is 0.024 degrees short of +90, hence 89.976.
  for (auto [time, turn] : cases) EXPECT_NEAR(needle->SwingAngle(time), turn, 1e-2f) << time;
}

TEST_F(Gauge, TheLabelsHighlightTheCurrentSectorAndTheVideoOfferFollowsTheNeedleUntilItStops) {
  Open(120);
  std::vector<std::string> offers;
  for (int i = 0; i < 45; ++i) {
    Frames(1);
    offers.push_back(videoButton->coinAmountText->text);
  }
  // Two sectors share x3, so five sectors can show at most four different offers.
  EXPECT_GT(std::set<std::string>(offers.begin(), offers.end()).size(), 2u) << "the offer moves with the needle";
  EXPECT_EQ(continueButton->coinAmountText->text, "120");

  gauge->voidContinueButtonCallback();
  const std::string frozen = videoButton->coinAmountText->text;
  Frames(20);
  EXPECT_EQ(videoButton->coinAmountText->text, frozen);
  // Read after the needle has stopped, so the index cannot change while the labels are compared
  // with it.
  const int current = gauge->CurrentSector();
  engine::Node* labels = gauge->multiplierTextsParent.Get();
  for (size_t i = 0; i < labels->childCount(); ++i) {
    const auto* label = labels->child(i)->GetComponent<engine::Label>();
    EXPECT_EQ(label->fontSize, static_cast<int>(i) == current ? 40 : 36);
    EXPECT_EQ(label->color, static_cast<int>(i) == current ? engine::Color::White() : engine::Color(0.5f, 0.5f, 0.5f, 1));
  }
  gauge->Reset();
  EXPECT_TRUE(needle->canRotate);
}

TEST_F(Gauge, StoppingTheNeedleReportsItsAngleToListeners) {
  Open(100);
  std::vector<float> angles;
  const auto id = Needle::onNeedleStopped.AddListener([&](float a) { angles.push_back(a); });
  PointAt(50);
  needle->Stop();
  // The event is static and outlives the test, while the listener refers to a local vector. It is
  // removed before the ASSERT, which could otherwise leave the test with the listener still
  // attached.
  Needle::onNeedleStopped.RemoveListener(id);
  ASSERT_EQ(angles.size(), 1u);
  EXPECT_NEAR(angles[0], 50, 1e-3f);
}

TEST_F(Gauge, AVideoOverATimesThreeSectorPaysThreeTimesTheGoldAndLeaves) {
  AdsWithVideo();
  Open(120);
  PointAt(50);
  needle->canRotate = true;  // the video button stops it
  const int gold = Gold();
  gauge->WatchVideoButtonClicked();
  EXPECT_FALSE(needle->canRotate);
  // The angle is set again after the stop so that the x3 sector is certain when the video's reward
  // is worked out.
  PointAt(50);
  Seconds(5.1);  // the video
  // 120 x 3 = 360. The total is shown as soon as the video has ended, well before the gold reaches
  // the record.
  EXPECT_EQ(menu->totalAmountText->text, "360");
  Seconds(0.15);
  EXPECT_FALSE(gauge->coin1xAnimation->activeSelf());
  EXPECT_TRUE(gauge->coin2xAnimation->activeSelf());
  EXPECT_EQ(Gold(), gold) << "not paid before the count-up ends";
  FinishPayment();
  EXPECT_EQ(Gold(), gold + 360);
  // The counter shows the player's whole gold after the payment, not just the amount won.
  EXPECT_EQ(counter->goldTextGui->text, std::to_string(gold + 360));
  EXPECT_TRUE(hud->loading->activeSelf()) << "the claim leaves the level";
  Seconds(2.1);
  EXPECT_EQ(engine::Scenes::ActiveName(), "UIScene");
}

TEST_F(Gauge, NoThanksPaysTheLevelGoldUnchanged) {
  Open(120);
  // The needle points at the x5 sector, so a multiplier applied by mistake would pay 600 instead
  // of 120.
  PointAt(90);
  const int gold = Gold();
  gauge->OnNoThanks();
  EXPECT_EQ(menu->totalAmountText->text, "120");
  EXPECT_TRUE(gauge->coin1xAnimation->activeSelf());
  EXPECT_FALSE(gauge->coin2xAnimation->activeSelf());
  FinishPayment();
  EXPECT_EQ(Gold(), gold + 120);
}

TEST_F(Gauge, TheClaimButtonPaysTwoHundredWhateverTheLevelEarned) {
  Open(150);
  const int gold = Gold();
  // The level earned 150, so the 200 cannot have come from its own gold.
  gauge->OnClaim();
  FinishPayment();
  EXPECT_EQ(Gold(), gold + 200);
}

TEST_F(Gauge, OnlyOnePaymentIsMadeWhateverIsPressed) {
  MakeFacade();
  AdsWithVideo();
  Open(120);
  const int gold = Gold();
  PointAt(50);
  gauge->WatchVideoButtonClicked();  // the video plays on while the player takes the plain gold
  gauge->OnNoThanks();
  gauge->OnClaim();
  gauge->OnNoThanks();
  // These 3 s end while the video is still playing, so the plain payment completes first.
  FinishPayment();
  EXPECT_EQ(Gold(), gold + 120);
  EXPECT_EQ(menu->totalAmountText->text, "120");
  menu->CancelCalls();  // stay in the level to see what the late video does
  // Together with the 3 s above this makes 5.5 s, past the 5.1 s that the other tests allow a
  // video.
  Seconds(2.5);         // the video ends with success
  EXPECT_FALSE(log_.Contains("RD_GO2xrm")) << "a video that paid nothing is not reported";
  // A claim made long after the payment still finds the gauge used up, so the gold stays at the
  // one payment of 120.
  gauge->OnClaim();
  FinishPayment();
  EXPECT_EQ(Gold(), gold + 120);
  EXPECT_EQ(menu->totalAmountText->text, "120");
}

TEST_F(Gauge, OnceThePlainGoldIsBeingPaidNoVideoIsOffered) {
  MakeFacade();
  AdsWithVideo();
  Open(120);
  const int gold = Gold();
  auto* button = videoButton->GetComponent<engine::Button>();
  EXPECT_TRUE(button->interactable);
  gauge->OnNoThanks();
  Frames(1);
  EXPECT_FALSE(button->interactable) << "the offer greys out";
  // Calling the gauge directly bypasses the greyed button, so the gauge's own refusal is tested.
  gauge->WatchVideoButtonClicked();  // a tap that reached the gauge all the same
  EXPECT_TRUE(needle->canRotate) << "the needle is not stopped for a video that cannot pay";
  EXPECT_FALSE(kit().showingFullscreen());
  Seconds(5.1);
  EXPECT_EQ(Gold(), gold + 120);
  EXPECT_FALSE(log_.Contains("RD_GO2xrm"));
}

TEST_F(Gauge, WithoutAVideoTheNoVideoPopupShowsAndTheNeedleKeepsSwinging) {
  Open(120);
  // No ads object exists at this point. The second half repeats the tap with one that has no video
  // loaded, and both must end in the popup.
  gauge->WatchVideoButtonClicked();
  EXPECT_TRUE(hud->noVideoPopup->activeSelf());
  EXPECT_TRUE(needle->canRotate);
  MakeAds();  // nothing loaded yet
  // Hidden again so that the next check proves the second tap showed the popup.
  hud->noVideoPopup->SetActive(false);
  gauge->WatchVideoButtonClicked();
  EXPECT_TRUE(hud->noVideoPopup->activeSelf());
  EXPECT_TRUE(needle->canRotate);
}

TEST_F(Gauge, AFailedVideoLeavesTheNeedleStoppedAndPaysNothingButNoThanksStillPays) {
  AdsWithVideo();
  ASSERT_TRUE(kit().SetNextRewardedOutcome("skipped"));
  Open(120);
  const int gold = Gold();
  gauge->WatchVideoButtonClicked();
  Seconds(5.1);
  // The extra seconds give a mistaken payment time to reach the record before the gold is
  // compared.
  FinishPayment();
  EXPECT_EQ(Gold(), gold);
  EXPECT_FALSE(needle->canRotate);
  // A skipped video must not count as a started payment, otherwise the plain gold below would be
  // refused.
  EXPECT_FALSE(gauge->paymentStarted());
  gauge->OnNoThanks();
  FinishPayment();
  EXPECT_EQ(Gold(), gold + 120);
}

TEST_F(Gauge, TheGaugeAsksForSixtyFramesAndMakesAnEventSystemWhenTheSceneHasNone) {
  Open(100);
  EXPECT_EQ(engine::Device::targetFrameRate(), 60);
  // The fixture adds no event system to the scene, so the node found by this name comes from
  // opening the gauge.
  engine::Node* events = engine::FindNode("Event System");
  ASSERT_NE(events, nullptr);
  EXPECT_NE(events->GetComponent<engine::EventSystem>(), nullptr);
  EXPECT_FALSE(gauge->coin1xAnimation->activeSelf());
  EXPECT_FALSE(gauge->coin2xAnimation->activeSelf());
}

}  // namespace
