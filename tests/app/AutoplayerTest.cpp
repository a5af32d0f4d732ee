#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "core/MConstants.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/TouchInput.h"
#include "engine/rendering/Camera.h"
#include "engine/Scene.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "levels/HudMenuManager.h"
#include "player/CameraZoomInOut.h"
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

// An enemy that steps aside after every shot, as the game's enemies run for cover or the next one is
// handed over: the crosshair never stays on it.
class Dodger : public Component {
  ENGINE_COMPONENT(Dodger)
 public:
  void OnFrame() override {
    if (!TouchInput::GetButtonUp("Zoom")) return;
    step_ = -step_;
    transform().SetLocalPosition(transform().localPosition() + Vec3{step_, 0, 0});
  }

 private:
  float step_ = 1;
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
    // The touch controls of the wave levels: the zoom button and the look pad.
    controls_ = Make("InputControls");
    OnScreenControls::AddButton(*Make("ZoomButton", controls_), "Zoom");
    OnScreenControls::AddPad(*Make("LookPad", controls_), {"Mouse X", "Mouse Y"});
    player_ = std::make_shared<Autoplayer>(1);
    host().System<InputSystem>().AddDriver(player_);
  }
  void TearDown() override { MConstants::ResetToInitialValues(); }

  // A button that notes each tap and hides itself when tapped (as a panel closes) unless it `stays`.
  Node* Button(const std::string& name, Node* parent = nullptr, bool stays = false) {
    Node* n = Make(name, parent);
    n->AddComponent<engine::Button>()->onClick.AddListener([this, n, stays] {
      taps_.push_back(n->name);
      if (!stays) n->SetActive(false);
    });
    return n;
  }

  ZRCrossHairController* crosshair_ = nullptr;
  ZoomWatch* zoom_ = nullptr;
  Node* controls_ = nullptr;
  std::shared_ptr<Autoplayer> player_;
  std::vector<std::string> taps_;
};

TEST_F(AutoplayerInALevel, HoldsZoomPastTheSniperSecondOnlyWhileAnEnemyIsInSight) {
  Seconds(3);
  EXPECT_TRUE(MConstants::isGameStarted);
  EXPECT_TRUE(zoom_->downAt.empty()) << "no enemy, no shot";

  crosshair_->enemy = Make("EnemyChest");
  controls_->SetActive(false);  // still walking to the cover: the controls are hidden
  Seconds(2);
  EXPECT_TRUE(zoom_->downAt.empty()) << "no zoom button on screen, no shot";
  EXPECT_EQ(player_->counters().shots, 0);
  controls_->SetActive(true);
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

TEST_F(AutoplayerInALevel, WhileTheScopeIsStillUpTapsAgainOnItsTargetSignElseWaitsForItToZoomOut) {
  Node* cam = Make("PlayerCamera");
  cam->transform.SetLocalPosition({0, 1, -10});
  crosshair_->mainCamera = cam->AddComponent<Camera>();
  auto* zoom = cam->AddComponent<CameraZoomInOut>();
  zoom->camera = crosshair_->mainCamera;
  auto* sign = Make("TargetDetected")->AddComponent<Image>();
  sign->SetEnabled(false);
  zoom->targetDetectedImage = sign;
  UiRect* image = &UiRect::Of(*Make("SniperCrosshair"));
  crosshair_->crosshair = image;
  crosshair_->isSniper = true;
  Node* enemy = Make("EnemyChest");
  enemy->transform.SetLocalPosition({2, 1, 0});
  Seconds(1);
  crosshair_->SetEnemy(enemy, true);
  image->anchoredPosition += Vec2{150, 0};  // the aim is off the enemy's chest
  // The last shot's zoom is still up and the new target hid the crosshair.
  zoom->SetCameraZoomInOut(true, false);
  image->node().SetActive(false);

  // The scope's sign says the (hidden) aim sits on an enemy: a quick tap fires again.
  sign->SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return !zoom_->upAt.empty(); }, 1));
  ASSERT_EQ(zoom_->downAt.size(), 1u);
  EXPECT_LE(zoom_->upAt[0] - zoom_->downAt[0], Autoplayer::kTapSeconds + 0.02) << "a tap, not a new hold";
  EXPECT_EQ(player_->counters().shots, 1);

  // No sign: a press now would keep the crosshair hidden, so a person waits for the zoom to end.
  sign->SetEnabled(false);
  Seconds(2);
  EXPECT_EQ(zoom_->downAt.size(), 1u);
  zoom->SetCameraZoomInOut(false, false);
  ASSERT_TRUE(RunUntil([&] { return zoom_->downAt.size() == 2; }, 1)) << "then zooms in afresh to steer";
}

namespace {

// What the autoplayer did in 40 s of a level of its own (a sniper crosshair off the enemy, which it
// steers by hand, or one that follows the enemy) whose four power-up buttons note each tap; the
// machine gun is out of charges, so a tap on it would offer a rewarded video. A strike's button takes
// the controls away for 5 s, as a strike does.
struct PowerUpRun {
  std::vector<std::string> taps;
  Autoplayer::Counters counters;
  int64_t shotsWhileControlsHidden = 0;
  int64_t shotsAfterStrike = 0;
};

PowerUpRun PlayWithPowerUps(uint64_t seed, bool sniper) {
  PowerUpRun run;
  Engine host;  // a level of its own per run
  MConstants::ResetToInitialValues();
  MConstants::CurrentLevelNumber = 4;
  Scene& scene = host.ActiveScene();
  scene.CreateNode("HUD")->AddComponent<HudMenuManager>();
  auto* crosshair = scene.CreateNode("Crosshair")->AddComponent<ZRCrossHairController>();
  Node* controls = scene.CreateNode("InputControls");
  OnScreenControls::AddButton(*scene.CreateNode("ZoomButton", controls), "Zoom");
  OnScreenControls::AddPad(*scene.CreateNode("LookPad", controls), {"Mouse X", "Mouse Y"});
  auto player = std::make_shared<Autoplayer>(seed);
  host.System<InputSystem>().AddDriver(player);
  Node* enemy = scene.CreateNode("EnemyChest");
  enemy->transform.SetLocalPosition({0, 1, 0});
  while (host.clock().unscaledTime < 1) host.Step();  // the crosshair starts hidden on its first frame
  if (sniper) {
    Node* cam = scene.CreateNode("PlayerCamera");
    cam->transform.SetLocalPosition({0, 1, -10});
    crosshair->mainCamera = cam->AddComponent<Camera>();
    crosshair->crosshair = &UiRect::Of(*scene.CreateNode("SniperCrosshair"));
    crosshair->isSniper = true;
    crosshair->SetEnemy(enemy, true);
    crosshair->crosshair->anchoredPosition += Vec2{200, 0};
    crosshair->crosshair->node().SetActive(true);
    enemy->AddComponent<Dodger>();
  } else {
    crosshair->enemy = enemy;
  }
  Node* buttons = scene.CreateNode("GamePlayControls");
  double strikeAt = -1;
  for (const char* name : {"MachineGunBtn", "AirStrikeBtn", "ArrowsBtn", "RpgBtn"}) {
    Node* b = scene.CreateNode(name, buttons);
    const bool strike = std::string(name) == "AirStrikeBtn" || std::string(name) == "ArrowsBtn";
    b->AddComponent<engine::Button>()->onClick.AddListener([&, b, strike] {
      run.taps.push_back(b->name);
      if (!strike) return;
      controls->SetActive(false);
      strikeAt = host.clock().unscaledTime;
    });
    scene.CreateNode("VideoBadge", b)->SetActive(std::string(name) == "MachineGunBtn");
  }
  int64_t shotsAtStrikeEnd = -1;
  while (host.clock().unscaledTime < 40) {
    host.Step();
    if (strikeAt >= 0 && !controls->activeSelf()) {
      if (host.clock().unscaledTime - strikeAt < 5) continue;
      controls->SetActive(true);  // the strike is over
      run.shotsWhileControlsHidden = player->counters().shots - shotsAtStrikeEnd;
      shotsAtStrikeEnd = player->counters().shots;
    }
    if (strikeAt < 0) shotsAtStrikeEnd = player->counters().shots;
  }
  if (strikeAt >= 0) run.shotsAfterStrike = player->counters().shots - shotsAtStrikeEnd;
  run.counters = player->counters();
  MConstants::ResetToInitialValues();
  return run;
}

}  // namespace

TEST_F(AutoplayerInALevel, TriesOnePowerUpALevelWaitsOutAStrikeAndNeverSpendsAVideo) {
  std::set<std::string> tried;
  for (const bool sniper : {false, true}) {
    for (uint64_t seed = 0; seed < 6; ++seed) {
      SCOPED_TRACE(std::string(sniper ? "sniper" : "following") + " crosshair, seed " + std::to_string(seed));
      const PowerUpRun run = PlayWithPowerUps(seed, sniper);
      EXPECT_EQ(run.counters.powerUps, 1);
      ASSERT_FALSE(run.taps.empty());
      EXPECT_NE(run.taps[0], "MachineGunBtn") << "its tap would spend a rewarded video";
      for (const std::string& t : run.taps) EXPECT_TRUE(t == run.taps[0] || t == "GunBtn") << t;
      EXPECT_GE(run.counters.shots, Autoplayer::kShotsBeforePowerUp);
      tried.insert(run.taps[0]);
      if (run.taps[0] == "AirStrikeBtn" || run.taps[0] == "ArrowsBtn") {
        EXPECT_EQ(run.shotsWhileControlsHidden, 0) << "no zoom button, no shot";
        EXPECT_GT(run.shotsAfterStrike, 0) << "it plays on once the controls are back";
      }
    }
  }
  EXPECT_EQ(tried, (std::set<std::string>{"AirStrikeBtn", "ArrowsBtn", "RpgBtn"})) << "each now and then";
}

TEST_F(AutoplayerInALevel, GivesUpAnItemOfferPaysTheWinOnTheGaugeBeforeLeavingAndLeavesALossByContinue) {
  // The win reward panel offers an item for a video; the level-end menu opens once it is closed.
  Node* offer = Make("ClaimOffer");
  Button("ClaimVideoButton", offer, true);
  Node* menu = Make("GameOverMenu");
  menu->SetActive(false);
  Button("LoseItButton", offer)->GetComponent<engine::Button>()->onClick.AddListener([menu] { menu->SetActive(true); });
  Button("NextButton", menu);
  Button("NoThanksButton", menu, true);  // the gauge keeps its buttons on screen while it pays
  Frames(2);
  MConstants::isGameOver = true;
  Seconds(1.5);
  ASSERT_EQ(taps_.size(), 2u);
  EXPECT_EQ(taps_[0], "LoseItButton") << "a person never pays for an item with a video";
  EXPECT_EQ(taps_[1], "NoThanksButton") << "leaving first would forfeit the win's gold";
  Seconds(8);
  EXPECT_EQ(taps_.size(), 2u) << "the gauge pays and leaves by itself; a person taps once and waits for it";
  Seconds(3);
  ASSERT_EQ(taps_.size(), 3u) << "the screen never moved on: a person leaves by hand";
  EXPECT_EQ(taps_[2], "NextButton");

  Button("ContinueButton", menu);
  Seconds(6);
  ASSERT_EQ(taps_.size(), 4u);
  EXPECT_EQ(taps_[3], "ContinueButton");
  EXPECT_EQ(player_->counters().endTaps, 4);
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
