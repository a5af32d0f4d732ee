#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "core/MConstants.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchInput.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Button.h"
#include "levels/HudMenuManager.h"
#include "player/ZRCrossHairController.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ZoomWatch : public Component {
  ENGINE_COMPONENT(ZoomWatch)
 public:
  std::vector<double> downAt, upAt;
  void OnFrame() override {
    if (TouchInput::GetButtonDown("Zoom")) downAt.push_back(Time::unscaledTime());
    if (TouchInput::GetButtonUp("Zoom")) upAt.push_back(Time::unscaledTime());
  }
};

// A level scene cut down to what the player looks at: the HUD, the crosshair, a few buttons.
class AutoplayerInALevel : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    MConstants::ResetToInitialValues();
    MConstants::CurrentLevelNumber = 4;
    Make("HUD")->AddComponent<HudMenuManager>();
    crosshair_ = Make("Crosshair")->AddComponent<ZRCrossHairController>();
    zoom_ = Make("Watch")->AddComponent<ZoomWatch>();
    player_ = std::make_shared<Autoplayer>(1);
    host().System<InputSystem>().AddDriver(player_);
  }
  void TearDown() override { MConstants::ResetToInitialValues(); }

  // A button that hides itself when tapped (as a panel closes), noting the tap.
  Node* Button(const std::string& name, Node* parent = nullptr) {
    Node* n = Make(name, parent);
    n->AddComponent<engine::Button>()->onClick.AddListener([this, n] {
      taps_.push_back(n->name);
      n->SetActive(false);
    });
    return n;
  }

  ZRCrossHairController* crosshair_ = nullptr;
  ZoomWatch* zoom_ = nullptr;
  std::shared_ptr<Autoplayer> player_;
  std::vector<std::string> taps_;
};

TEST_F(AutoplayerInALevel, HoldsZoomPastTheSniperSecondOnlyWhileAnEnemyIsInSight) {
  Seconds(3);
  EXPECT_TRUE(MConstants::isGameStarted);
  EXPECT_TRUE(zoom_->downAt.empty()) << "no enemy, no shot";

  crosshair_->enemy = Make("EnemyChest");
  Seconds(4);
  ASSERT_GE(zoom_->downAt.size(), 2u);
  ASSERT_GE(zoom_->upAt.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_GT(zoom_->upAt[i] - zoom_->downAt[i], 1.0) << "the rifle fires only after a hold of more than 1 s";
  }
  EXPECT_GE(zoom_->downAt[1] - zoom_->upAt[0], Autoplayer::kReactionSeconds - 1e-6) << "a person's pause";

  const size_t shots = zoom_->downAt.size();
  crosshair_->enemy = nullptr;  // the wave is cleared: the walk to the next cover begins
  Seconds(2);
  EXPECT_LE(zoom_->downAt.size(), shots + 1) << "at most the hold already under way";
  EXPECT_EQ(player_->counters().shots, static_cast<int64_t>(zoom_->upAt.size()));
}

TEST_F(AutoplayerInALevel, SteersASniperCrosshairOntoTheEnemyByHandAndLetsGoOnTarget) {
  Node* cam = Make("PlayerCamera");
  cam->transform.SetLocalPosition({0, 1, -10});
  Camera* camera = cam->AddComponent<Camera>();
  UiRect* image = &UiRect::Of(*Make("SniperCrosshair"));
  Node* enemy = Make("EnemyChest");
  enemy->transform.SetLocalPosition({0, 1, 0});
  crosshair_->crosshair = image;
  crosshair_->mainCamera = camera;
  crosshair_->isSniper = true;
  Seconds(1);
  crosshair_->SetEnemy(enemy, true);
  // Placed on the enemy, then the player walked on: the enemy now shows 270 px to the left and 60 px up.
  image->anchoredPosition = {270, -60};
  image->node().SetActive(true);  // the rifle's zoom shows it
  const Vec3 screen = camera->WorldToScreenPoint(enemy->transform.position());
  const Vec2 enemyAt{screen.x, screen.y};
  ASSERT_TRUE(RunUntil([&] { return !zoom_->upAt.empty(); }, 5));
  ASSERT_EQ(zoom_->downAt.size(), 1u);
  EXPECT_GT(zoom_->upAt[0] - zoom_->downAt[0], 1.0) << "held past the rifle's hold time, so the release fires";
  EXPECT_LT(zoom_->upAt[0] - zoom_->downAt[0], 3.0) << "let go as soon as it sat on the enemy";
  EXPECT_LE(Vec2::Distance(crosshair_->CrosshairScreenPoint(), enemyAt), Autoplayer::kAimPixels);
  EXPECT_TRUE(crosshair_->isPlayerChangedPosition) << "moved by the stick, not by following";
  EXPECT_EQ(player_->counters().shots, 1);
}

TEST_F(AutoplayerInALevel, LetsGoAndZoomsAgainOnceTheScopeClosedWhenItHidesItsCrosshairForANewTarget) {
  Node* cam = Make("PlayerCamera");
  cam->transform.SetLocalPosition({0, 1, -10});
  crosshair_->mainCamera = cam->AddComponent<Camera>();
  UiRect* image = &UiRect::Of(*Make("SniperCrosshair"));
  crosshair_->crosshair = image;
  crosshair_->isSniper = true;
  Node* first = Make("FirstChest");
  first->transform.SetLocalPosition({-2, 1, 0});
  Node* second = Make("SecondChest");
  second->transform.SetLocalPosition({2, 1, 0});
  Seconds(1);
  crosshair_->SetEnemy(first, true);
  image->anchoredPosition += Vec2{200, 0};  // off the enemy: the player steers
  image->node().SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return !zoom_->downAt.empty(); }, 2));
  Seconds(0.5);
  ASSERT_TRUE(zoom_->upAt.empty()) << "still steering";

  // The first enemy falls to someone else; the wave hands over the next one, which hides the scope's
  // crosshair while "Zoom" is still down.
  crosshair_->SetEnemy(second, false);
  ASSERT_FALSE(image->node().activeSelf());
  const double hidden = Time::unscaledTime();
  ASSERT_TRUE(RunUntil([&] { return !zoom_->upAt.empty(); }, 2));
  EXPECT_LT(zoom_->upAt[0] - hidden, 0.5) << "a person lets go at once rather than steer nothing";
  image->node().SetActive(true);  // the next zoom shows it again
  ASSERT_TRUE(RunUntil([&] { return zoom_->upAt.size() >= 2; }, 5));
  ASSERT_GE(zoom_->downAt.size(), 2u);
  // The rifle closes its scope 1 s after a release; zooming again before that would keep it open
  // without a crosshair, and every later release would fire blind.
  EXPECT_GE(zoom_->downAt[1] - zoom_->upAt[0], 1.0) << "a person waits for the scope to close";
  const Vec3 screen = crosshair_->mainCamera->WorldToScreenPoint(second->transform.position());
  EXPECT_LE(Vec2::Distance(crosshair_->CrosshairScreenPoint(), {screen.x, screen.y}), Autoplayer::kAimPixels)
      << "the second zoom steers onto the new enemy";
}

TEST_F(AutoplayerInALevel, TriesOnePowerUpALevelButNeverOneThatWouldSpendAVideo) {
  crosshair_->enemy = Make("EnemyChest");
  Node* buttons = Make("GamePlayControls");
  Node* paid = Button("AirStrikeBtn", buttons);
  Make("VideoBadge", paid);  // out of charges: a tap would offer a rewarded video
  for (const char* name : {"ArrowsBtn", "RpgBtn", "MachineGunBtn"}) {
    Node* b = Button(name, buttons);
    Make("VideoBadge", b)->SetActive(false);
  }
  Seconds(30);
  EXPECT_EQ(player_->counters().powerUps, 1);
  ASSERT_EQ(taps_.size(), 1u);
  EXPECT_NE(taps_[0], "AirStrikeBtn");
  EXPECT_GE(player_->counters().shots, Autoplayer::kShotsBeforePowerUp);
}

TEST_F(AutoplayerInALevel, PaysTheWinOnTheGaugeBeforeLeavingAndLeavesALossByContinue) {
  Node* menu = Make("GameOverMenu");
  Button("NextButton", menu);
  Button("NoThanksButton", menu);
  Frames(2);
  MConstants::isGameOver = true;
  Seconds(1);
  ASSERT_EQ(taps_.size(), 1u);
  EXPECT_EQ(taps_[0], "NoThanksButton") << "leaving first would forfeit the win's gold";
  Seconds(2);
  EXPECT_EQ(taps_.size(), 1u) << "the gauge pays and leaves by itself; a person waits for it";
  Seconds(4);
  ASSERT_EQ(taps_.size(), 2u);
  EXPECT_EQ(taps_[1], "NextButton");

  Button("ContinueButton", menu);
  Seconds(6);
  ASSERT_EQ(taps_.size(), 3u);
  EXPECT_EQ(taps_[2], "ContinueButton");
  EXPECT_EQ(player_->counters().endTaps, 3);
}

class AutoplayerInTheMenu : public testing_support::EngineTest {};

TEST_F(AutoplayerInTheMenu, TapsTheCampaignPlayButtonOnceAndWaitsForTheLevel) {
  MConstants::ResetToInitialValues();
  auto player = std::make_shared<Autoplayer>(0);
  host().System<InputSystem>().AddDriver(player);
  Node* n = Make("Canvas");
  for (const char* name : {"Menus", "MainMenu", "Tabs", "CampaignTab", "PlayButton"}) n = Make(name, n);
  int taps = 0;
  n->AddComponent<engine::Button>()->onClick.AddListener([&] { ++taps; });
  Seconds(0.5);
  EXPECT_EQ(taps, 0) << "a person looks the menu over first";
  Seconds(1);
  EXPECT_EQ(taps, 1);
  Seconds(8);
  EXPECT_EQ(taps, 1) << "the level is loading";
  Seconds(3);
  EXPECT_EQ(taps, 2) << "no level came: tap again";
  EXPECT_EQ(player->counters().menuTaps, 2);
}

}  // namespace
