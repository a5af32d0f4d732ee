// The first-person player's hooks: the scope closing on every way out of the zoom, the death that
// ends the level through the HUD, kit enemies after the level's end, mines and the body hand-over.
#include <gtest/gtest.h>

#include <string>

#include "engine/kits/MinimapItem.h"
#include "engine/kits/firstperson/KitBody.h"
#include "engine/kits/firstperson/KitMine.h"
#include "levels/LevelsManager.h"
#include "levels/SurvivalLevelsManager.h"
#include "player/FirstPersonFixture.h"

using engine::Node;
using engine::TouchInput;
using engine::ZoomExit;
using first_person_test::FirstPersonRig;
using first_person_test::kEyeHeight;
using Mode = MConstants::GAME_MODES;

namespace {

// Provokes the events at which the player, the weapons and the kit's enemies must report to the
// rest of the game, then checks the HUD and the game-wide flags. A test opens the scope, deals
// damage or ends the level, lets enough time pass for fades and delayed calls, and reads the
// outcome. The flags in MConstants are static and outlive a host, so a test that builds several
// rigs resets them before each one.
class FirstPersonHooks : public FirstPersonRig {
 protected:
  void SetUp() override { Build(); }

  /// Zoom open with the thermal view on (the scope state to be closed).
  void OpenScope() {
    if (!MConstants::ThermalVision) hud_->ActivateThermalView();
    // Set directly, which skips the hold gesture and opens the zoom on the next frame.
    input_->zoomHold = true;
    Frames(1);
    // A failed assertion leaves just this helper; the calling test goes on.
    ASSERT_TRUE(player_->zoomed);
    ASSERT_TRUE(hud_->zoomedIn);
  }
};

TEST_F(FirstPersonHooks, EveryWayOutOfTheZoomClosesTheScopeState) {
  struct Case {
    const char* name;
    std::function<void()> leave;
    bool marksClosed;  // the HUD's zoomedIn clears too
  };
  FirstPersonWeapon* rifle = InHand();
  const Case cases[] = {
      {"zoom control", [] {
         TouchInput::SetButtonDown("Zoom");
         engine::Engine::Current().RunFrames(1);
         TouchInput::SetButtonUp("Zoom");
       }, true},
      {"scope request ends", [this] {
         // The request is dropped without pressing the zoom control, and the view gets a quarter
         // of a second to leave the zoom.
         input_->zoomHold = false;
         Seconds(0.25);
       }, false},
      {"sprint", [] {
         TouchInput::SetButtonDown("Sprint");
         TouchInput::SetButtonDown("Forward");
         engine::Engine::Current().RunFrames(2);
         TouchInput::SetButtonUp("Sprint");
         TouchInput::SetButtonUp("Forward");
       }, false},
      {"moving while prone", [this] {
         player_->prone = true;
         TouchInput::SetButtonDown("Left");
         Frames(2);
         TouchInput::SetButtonUp("Left");
         player_->prone = false;
       }, false},
      {"actions cancelled", [this] { player_->CancelActions(); }, false},
      {"weapon switch", [this] { slots_->SelectWeapon(2); }, false},
      {"reload", [rifle] {
         // A partly used clip gives the reload something to do.
         rifle->bulletsLeft = 5;
         rifle->Reload();
       }, false},
      {"hit on a block", [this] {
         // The block is switched off again afterwards because later cases use the same weapon.
         InHand()->zoomIsBlock = true;
         player_->ApplyDamage(5);
         InHand()->zoomIsBlock = false;
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The weapon switch case leaves slot 2 in hand, so every case starts by taking slot 1 again.
    // The 1.2 s after it outlast a reload of 1 s still running from the case before.
    slots_->SelectWeapon(1);
    Seconds(1.2);
    OpenScope();
    c.leave();
    EXPECT_FALSE(player_->zoomed);
    EXPECT_FALSE(MConstants::ThermalVision) << "the scope state is closed";
    EXPECT_EQ(hud_->zoomedIn, !c.marksClosed);
    // Except for the zoom control, each way out leaves the HUD's zoomedIn set. It is cleared by
    // hand, together with the request, so that OpenScope has to open the scope anew.
    input_->zoomHold = false;
    hud_->zoomedIn = false;
    Frames(2);
  }
}

TEST_F(FirstPersonHooks, AReloadClosesTheScopeAsItBeginsAndNotWhenItEnds) {
  FirstPersonWeapon* rifle = InHand();
  // An empty reserve with 5 rounds in the clip: the reload is refused, and a refused reload must
  // not close the scope.
  rifle->ammo = 0;
  rifle->bulletsLeft = 5;
  OpenScope();
  rifle->Reload();
  EXPECT_FALSE(rifle->reloading()) << "without reserve there is no reload";
  EXPECT_TRUE(player_->zoomed);
  rifle->ammo = 30;
  rifle->Reload();
  EXPECT_TRUE(rifle->reloading());
  EXPECT_FALSE(player_->zoomed);
  EXPECT_FALSE(MConstants::ThermalVision);
  input_->zoomHold = false;
  // Switched on again halfway through the reload, so that a second closing at its end would show.
  hud_->ActivateThermalView();
  Seconds(1.2);
  EXPECT_FALSE(rifle->reloading());
  // The clip holds 10, so 5 loaded rounds take 5 from the reserve: 30 - 5 = 25.
  EXPECT_EQ(rifle->bulletsLeft, 10);
  EXPECT_EQ(rifle->ammo, 25);
  EXPECT_TRUE(MConstants::ThermalVision) << "the end of the reload leaves the scope state alone";
}

TEST_F(FirstPersonHooks, TheDeathHidesTheWeaponsDropsTheOneInHandAndEndsTheLevelAsLost) {
  struct Case {
    const char* name;
    std::function<void(FirstPersonPlayer&)> kill;
  };
  const Case cases[] = {
      {"a hit", [](FirstPersonPlayer& p) { p.ApplyDamage(150); }},
      {"the health drain", [](FirstPersonPlayer& p) {
         // Just above 1, the bound that the check after the kill uses, so the drain has to take
         // little more than half a point.
         p.hitPoints = 1.5f;
         p.healthDrainPerSecond = 60;
         engine::Engine::Current().RunFrames(2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Order matters: the old engine goes first, then the static flags are reset, and only then is
    // the new rig built, since waking it reads them. Pointers from the previous case are stale
    // until Build has run.
    NewHost();
    MConstants::ResetToInitialValues();
    Build([this](FirstPersonRig&) { Gun(0)->weaponDropObj = host().AssetScene().CreateNode("RiflePickup"); });
    // Messages from building the rig are dropped, so "dead" can come only from the kill.
    log_.Clear();
    c.kill(*player_);
    EXPECT_LT(player_->hitPoints, 1);
    EXPECT_FALSE(slots_->node().activeSelf()) << "the weapons disappear";
    EXPECT_TRUE(player_->restarting);
    EXPECT_NE(engine::FindNode("RiflePickup (copy)"), nullptr);
    EXPECT_FALSE(Gun(0)->haveWeapon);
    EXPECT_EQ(slots_->currentWeapon, 0);
    EXPECT_TRUE(player_->playerDaed);
    EXPECT_TRUE(log_.Contains("dead"));
    EXPECT_EQ(slots_->totalWeapons, 3);
    EXPECT_TRUE(fade_->node().activeSelf());
    // Death does not end the level at once. First the fade runs, then the game is marked as over
    // and lost, and about a second later the HUD's delayed GameFail opens the menu.
    EXPECT_FALSE(MConstants::isGameOver);

    Seconds(player_->fadeSeconds + 0.05);
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_TRUE(hud_->HasPendingCall("GameFail")) << "the level ends through the HUD";
    Seconds(1.05);
    EXPECT_TRUE(hud_->gameOverMenu->activeSelf());
    EXPECT_FALSE(hud_->rewardMenu->activeSelf());
    EXPECT_FALSE(fade_->node().activeSelf());
  }
}

TEST_F(FirstPersonHooks, ADeathAfterAWinLeavesTheWinStanding) {
  // The win is recorded before the blow falls, so the death finds a level that is already over.
  hud_->GameComplete();
  player_->ApplyDamage(150);
  // Covers the fade and the second of delay after it, so a wrongly started failure would have had
  // time to open its menu.
  Seconds(player_->fadeSeconds + 1.1);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_TRUE(hud_->rewardMenu->activeSelf());
  EXPECT_FALSE(hud_->gameOverMenu->activeSelf());
}

TEST_F(FirstPersonHooks, AHitOnAPlayerAlreadyDownOnlyClampsHisHitPoints) {
  player_->ApplyDamage(99.5f);
  ASSERT_FLOAT_EQ(player_->hitPoints, 0.5f);
  // Set below zero by hand. The next hit is not subtracted, which would give -15; the value is
  // only lifted to 0, or left at -5 when negative points may be shown.
  player_->hitPoints = -5;
  player_->ApplyDamage(10);
  EXPECT_FLOAT_EQ(player_->hitPoints, 0);
  player_->showNegativeHitPoints = true;
  player_->hitPoints = -5;
  player_->ApplyDamage(10);
  EXPECT_FLOAT_EQ(player_->hitPoints, -5);
}

TEST_F(FirstPersonHooks, KitEnemiesInViewStopAttackingOnceTheLevelIsOver) {
  engine::KitEnemy* enemy = Enemy(100, 10);
  // Enemy() builds it blind, with a range of 0, so it has to be given sight that covers the 10 m.
  enemy->sightRange = 40;
  enemy->attackDamage = 5;
  Seconds(1.5);
  const int attacks = enemy->attacks();
  EXPECT_GT(attacks, 0);
  EXPECT_TRUE(enemy->playerVisible);
  EXPECT_EQ(enemy->target.Get(), root_);
  EXPECT_LT(player_->hitPoints, 100);

  hud_->GameComplete();
  // Twice the time in which attacks were seen before, so an unchanged count means they have
  // stopped.
  Seconds(3);
  EXPECT_EQ(enemy->attacks(), attacks);
  EXPECT_FALSE(enemy->target);
  EXPECT_FALSE(enemy->playerVisible);
  EXPECT_FALSE(enemy->heardPlayer);
}

TEST_F(FirstPersonHooks, AMineHidesItsMinimapIconWhenHitAndSwitchesItsTriggerOffBeforeItBlows) {
  Node* mine = Box("Mine", {0, kEyeHeight, 10}, 0);
  // Built switched off, so that the mine wakes with its points, blast, icon and trigger already in
  // place.
  mine->SetActive(false);
  auto* kitMine = mine->AddComponent<engine::KitMine>();
  kitMine->hitPoints = 20;
  kitMine->blast.radius = 4;
  kitMine->blast.damage = 100;
  auto* icon = Make("Icon", mine)->AddComponent<engine::MinimapItem>();
  Node* triggerNode = Make("Trigger", mine);
  // The trigger sphere reaches 1.5 m out, in front of the mine's own box, so it sits on a layer
  // that shots pass through.
  triggerNode->layer = engine::KitWeapon::kIgnoreShotsLayer;
  auto* sphere = triggerNode->AddComponent<engine::SphereCollider>();
  sphere->SetTrigger(true);
  sphere->SetRadius(1.5f);
  triggerNode->AddComponent<engine::KitMineTrigger>();
  mine->SetActive(true);
  // 2 m behind the mine and inside the 4 m blast, so it must be hurt but not take the full 100.
  engine::KitEnemy* near = Enemy(100, 12);
  Frames(1);

  Shoot();
  EXPECT_TRUE(icon->hidden());
  EXPECT_FALSE(kitMine->detonated());
  EXPECT_TRUE(sphere->enabled());
  // The shot left the mine standing; 20 more equals its full points and is enough whatever the
  // shot took.
  kitMine->ApplyDamage(20);
  EXPECT_TRUE(kitMine->detonated());
  EXPECT_FALSE(sphere->enabled());
  const float left = near->GetComponent<engine::KitDamage>()->hitPoints;
  EXPECT_LT(left, 100);
  EXPECT_GT(left, 0) << "the blast weakens with distance";
  // The node is looked for one frame after the blast, once its removal has been carried out.
  Frames(1);
  EXPECT_EQ(engine::FindNode("Mine"), nullptr);
}

TEST_F(FirstPersonHooks, ThePlayersBodyCopyGoesToTheLevelOrToTheSurvivalStages) {
  LevelsManager* levels = MakeManager(3);
  auto* survival = Make("Survival")->AddComponent<SurvivalLevelsManager>();
  for (const Mode mode : {Mode::MODE1, Mode::SURVIVAL_MODE}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // Set before the body is switched on, because waking it is what makes the copy and hands it
    // over. Both managers exist in both passes, so the mode alone decides who receives it.
    MConstants::CurrentGameMode = mode;
    Node* body = Make("Body", root_);
    body->SetActive(false);
    body->AddComponent<engine::KitBody>()->bodyTemplate = host().AssetScene().CreateNode("BodyModel");
    body->SetActive(true);
    Frames(1);
    Node* copy = body->GetComponent<engine::KitBody>()->copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<engine::KitBodyClone>(), nullptr);
    EXPECT_EQ((mode == Mode::SURVIVAL_MODE ? survival->fpBody : levels->fpBody).Get(), copy);
  }
}

}  // namespace
