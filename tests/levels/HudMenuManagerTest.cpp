/*
 * Drives HudMenuManager through simulated frames and checks what a level leaves behind: static
 * MConstants flags, active menu nodes, log entries and ad impressions. A typical test sets the
 * mode, level number and services, creates the HUD, steps at least one frame, then calls kill,
 * fail or pause methods and steps time past the delay before looking at the screens. The order
 * matters because creating a HUD resets several of the static flags, so a test that needs one of
 * those set writes it afterwards. The level number and time scale are shared in the same way, and
 * the HUD reads them while it runs.
 */
#include <gtest/gtest.h>

#include "core/ThermalNightVisionImageEffect.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Button.h"
#include "levels/SurvivalLevelsManager.h"
#include "levels/Timer.h"
#include "LevelFixture.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/InputControl.h"
#include "player/first_person/SmoothMouseLook.h"

namespace {

using engine::AdFormat;
using Mode = MConstants::GAME_MODES;

class Hud : public testing_support::LevelTest {
 protected:
  /// A HUD whose level has `kills` enemies registered and whose play has started.
  HudMenuManager* Playing(int kills) {
    // The kill target is written after the first frame, so it replaces whatever the counter held
    // by then. Creation has also cleared the game-over and win flags, which lets a test call this
    // repeatedly for independent rounds.
    HudMenuManager* hud = MakeHud();
    Frames(1);
    hud->RegisteredEnemyToKill = kills;
    return hud;
  }
  static bool Shown(const engine::Ref<engine::Node>& n) { return n->activeSelf(); }
};

TEST_F(Hud, CreationResetsTheLevelStartFlagsAndCreatesTheMissingHolder) {
  // Each flag starts at the opposite of its expected value, so a check passes only if creation
  // really wrote it. isGameStarted and StartTimer are raised for the contrary reason: they must
  // come through untouched.
  MConstants::isGameOver = true;
  MConstants::isPlayerWin = true;
  MConstants::IslastBullet = true;
  MConstants::BulletFired = true;
  MConstants::bulletsFinished = true;
  MConstants::autoFireMode = true;
  MConstants::HealtInstLimit = 4;
  MConstants::GunInstLimit = 2;
  MConstants::isAIrStrike = true;    // left over from an air strike of the previous level
  MConstants::ThermalVision = true;  // left over from a thermal view of the previous level
  MConstants::isGameStarted = true;
  MConstants::StartTimer = true;
  // Establishes that no holder exists yet, so the one found below must have come from creating the
  // HUD.
  ASSERT_FALSE(PlayerDataController::Instance);

  HudMenuManager* hud = MakeHud();
  EXPECT_EQ(HudMenuManager::instance.Get(), hud);
  for (bool flag : {MConstants::isGameOver, MConstants::isPlayerWin, MConstants::IslastBullet, MConstants::BulletFired,
                    MConstants::bulletsFinished, MConstants::autoFireMode, MConstants::isAIrStrike,
                    MConstants::ThermalVision}) {
    EXPECT_FALSE(flag);
  }
  EXPECT_EQ(MConstants::HealtInstLimit, 0);
  EXPECT_EQ(MConstants::GunInstLimit, 0);
  EXPECT_TRUE(MConstants::isGameStarted) << "play-state flags are the level's own business";
  EXPECT_TRUE(MConstants::StartTimer);
  ASSERT_TRUE(PlayerDataController::Instance) << "created from the template";
  EXPECT_FLOAT_EQ(HudMenuManager::sensitivity, 1.0f) << "the fresh record's sensitivity";
  EXPECT_TRUE(Shown(hud->tempLoading));
}

TEST_F(Hud, WithoutHolderOrTemplateTheSensitivityFallsBackToFourAndTheErrorIsLogged) {
  // The component goes onto a bare node instead of through MakeHud, so this test supplies neither
  // a holder nor a template for one.
  engine::Node* n = Make("HUD");
  n->AddComponent<HudMenuManager>();
  EXPECT_FLOAT_EQ(HudMenuManager::sensitivity, 4.0f);
  EXPECT_TRUE(log_.Contains("no player-data holder"));
}

TEST_F(Hud, TheFirstFrameReportsTheStartRequestsTheBannerAndPlayBeginsOneSecondLater) {
  MakeRouter(Target::SERVICE);
  MakeFacade();
  MakeAds();
  FinishDependencyCheck();
  MConstants::CurrentLevelNumber = 7;
  host().clock().timeScale = 0.5;  // a pause panel of the previous level
  MakeHud();
  Frames(1);
  EXPECT_TRUE(log_.Contains("level_start7"));
  EXPECT_TRUE(log_.Contains("L7WaveStart"));
  EXPECT_TRUE(log_.Contains("Internet_"));
  EXPECT_TRUE(kit().bannerVisible());
  EXPECT_FALSE(MConstants::isGameStarted);
  // Game time is sampled here, not real time. One game second takes two real seconds at half
  // speed, which the limit of 3 leaves room for, and the tolerance of 0.5 / 60 is what one 1/60 s
  // frame adds at that speed.
  const double firstFrame = host().clock().time;
  host().RunUntil([] { return MConstants::isGameStarted; }, 3);
  // 1 s of game time (at half speed), then the time scale is back to 1.
  EXPECT_NEAR(host().clock().time - firstFrame, 1.0, 0.5 / 60);
  EXPECT_EQ(host().clock().timeScale, 1.0);
}

TEST_F(Hud, TheStartEventFollowsTheMode) {
  MakeRouter(Target::SERVICE);
  MakeFacade();
  FinishDependencyCheck();
  // The trailing 3 in the event names is the level number, which this test does not set itself but
  // takes from the fixture's starting state.
  const std::pair<Mode, const char*> cases[] = {
      {Mode::MODE1, "level_start3"},           {Mode::MODE3_Savanna, "level_start_savanna3"},
      {Mode::MODE2_Yelling, "level_start_yelling3"}, {Mode::MODE4_FLYING, "level_start_flying3"},
      {Mode::MODE5_UNDERWATER, "level_start_water3"}, {Mode::SURVIVAL_MODE, "Endless_mode3"},
      {Mode::EXPERT_MODE, "level_start_expert3"},     {Mode::DINO_MODE, "level_start_dino3"},
  };
  // The log is not cleared between rounds. An earlier HUD that reported its start again under the
  // new mode would raise that mode's count to two.
  for (auto [mode, event] : cases) {
    MConstants::CurrentGameMode = mode;
    MakeHud();
    Frames(1);
    EXPECT_EQ(log_.Count(event), 1) << event;
  }
}

TEST_F(Hud, TheThermalButtonIsHiddenOnlyInTheFirstFourCampaignLevels) {
  // Levels 4 and 5 sit on either side of the campaign limit, and level 2 of another mode shows
  // that a low number alone does not hide the button.
  const std::tuple<Mode, int, bool> cases[] = {
      {Mode::MODE1, 1, false}, {Mode::MODE1, 4, false}, {Mode::MODE1, 5, true}, {Mode::MODE3_Savanna, 2, true}};
  for (auto [mode, level, shown] : cases) {
    MConstants::CurrentGameMode = mode;
    MConstants::CurrentLevelNumber = level;
    engine::Button* button = nullptr;
    // The HUD is handed only the image. The Button is a sibling on the same node, so the
    // interactable check shows that the HUD reaches it from there.
    MakeHud([&](HudMenuManager& hud) {
      engine::Node* b = Make("ThermalButton", &hud.node());
      hud.thermalViewButton = b->AddComponent<engine::Image>();
      button = b->AddComponent<engine::Button>();
    });
    Frames(1);
    EXPECT_EQ(button->node().activeSelf(), shown) << static_cast<int>(mode) << " level " << level;
    EXPECT_EQ(button->interactable, shown);
  }
}

TEST_F(Hud, TwoKillsThatReachZeroInOneFrameEndTheLevelOnce) {
  MakeRouter(Target::SERVICE);
  MakeFacade();
  FinishDependencyCheck();
  // With a target of 1 the kills take the counter to 0 and then -1. The second still counts down
  // but must not queue another end step or send another wave-end event.
  HudMenuManager* hud = Playing(1);
  hud->EnemyKilled();
  hud->EnemyKilled();
  EXPECT_EQ(hud->RegisteredEnemyToKill, -1);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_EQ(host().PendingCallCount() > 0, true);
  Seconds(1.1);
  EXPECT_TRUE(Shown(hud->rewardMenu));
  EXPECT_FALSE(Shown(hud->gameOverMenu));
  EXPECT_EQ(log_.Count("L3WaveEnd"), 1);
  // The menu is hidden by hand because a second end step would otherwise go unnoticed: it would
  // merely show a menu that is already open.
  hud->rewardMenu->SetActive(false);
  Seconds(3);
  EXPECT_FALSE(Shown(hud->rewardMenu)) << "no second end step";
}

TEST_F(Hud, AKillThatLeavesTheTargetAboveZeroDoesNotEndTheLevel) {
  HudMenuManager* hud = Playing(2);
  hud->EnemyKilled();
  // Two seconds is well past the one-second end delay, so a wrongly queued end screen would have
  // opened by now.
  Seconds(2);
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_FALSE(Shown(hud->rewardMenu));
}

TEST_F(Hud, AFailAfterAWinChangesNothing) {
  HudMenuManager* hud = Playing(1);
  hud->EnemyKilled();
  MConstants::isPlayerWin = false;  // what a fail writes before it calls the end
  hud->GameOver();
  MConstants::isPlayerWin = true;  // the win's result stands: nothing above rewrote it
  Seconds(1.1);
  EXPECT_TRUE(Shown(hud->rewardMenu));
  EXPECT_FALSE(Shown(hud->gameOverMenu));
}

TEST_F(Hud, AFailKeepsTheCallersResultAndAWinByGameOverSendsNoWaveEnd) {
  // Event reporting is set up as in the two-kill test, so the absence of WaveEnd below comes from
  // the path taken and not from a missing service. The target of 5 is never reached; the level
  // ends through GameOver alone.
  MakeRouter(Target::SERVICE);
  MakeFacade();
  FinishDependencyCheck();
  HudMenuManager* hud = Playing(5);
  MConstants::isPlayerWin = true;  // the final wave's win
  hud->GameOver();
  Seconds(1.1);
  EXPECT_TRUE(Shown(hud->rewardMenu));
  EXPECT_FALSE(log_.Contains("WaveEnd"));
}

TEST_F(Hud, TheEndScreensWaitThreeSecondsOnlyForAWinDuringAnAirStrike) {
  struct Case {
    bool airStrike;
    bool win;
    double delay;
  };
  for (Case c : {Case{false, true, 1.0}, Case{true, true, 3.0}, Case{true, false, 1.0}}) {
    HudMenuManager* hud = Playing(1);
    // Must follow Playing, since creating the HUD clears the air-strike flag.
    MConstants::isAIrStrike = c.airStrike;
    if (c.win) {
      hud->EnemyKilled();
    } else {
      // No win flag is written here: creation reset it to false, so this round ends as a fail even
      // though the rounds before it were wins.
      hud->GameOver();
    }
    const engine::Ref<engine::Node> screen = c.win ? hud->rewardMenu : hud->gameOverMenu;
    // The two waits bracket the delay. For 1.0 the screen is checked at 0.95 s and 1.05 s, for 3.0
    // at 2.95 s and 3.05 s.
    Seconds(c.delay - 0.05);
    EXPECT_FALSE(Shown(screen)) << c.delay;
    Seconds(0.1);
    EXPECT_TRUE(Shown(screen)) << c.delay;
  }
}

TEST_F(Hud, TheInterstitialPlaysFromLevelThreeOnAndOnlyWhenReady) {
  struct Case {
    int level;
    bool ready;
    bool shown;
  };
  // Fill is switched off before the ads are created so that the first case really has nothing
  // loaded. That case has to stay first, because an ad loaded by a later one could still be ready.
  kit().SetFill(AdFormat::Interstitial, false);
  MakeAds();
  for (Case c : {Case{3, false, false}, Case{1, true, false}, Case{2, true, false}, Case{3, true, true},
                 Case{12, true, true}}) {
    kit().SetFill(AdFormat::Interstitial, c.ready);
    // An ad shown in the previous round must be closed and a new one loaded before the next ready
    // case can be judged.
    if (c.ready) RunUntil([&] { return kit().IsInterstitialReady() && !kit().showingFullscreen(); }, 10);
    Seconds(1.1);
    // Impressions accumulate over the rounds, so only the difference from this point belongs to
    // the current case.
    const int before = kit().impressions(AdFormat::Interstitial);
    MConstants::CurrentLevelNumber = c.level;
    HudMenuManager* hud = Playing(1);
    MConstants::isPlayerWin = false;
    hud->GameOver();
    Seconds(1.1);
    EXPECT_EQ(kit().impressions(AdFormat::Interstitial) - before, c.shown ? 1 : 0)
        << "level " << c.level << " ready " << c.ready;
    EXPECT_TRUE(Shown(hud->gameOverMenu));
  }
}

TEST_F(Hud, InSurvivalTheKillTargetStartsTheNextStageAndABetterBestIsSaved) {
  MConstants::CurrentGameMode = Mode::SURVIVAL_MODE;
  auto* survival = Make("Survival")->AddComponent<SurvivalLevelsManager>();
  HudMenuManager* hud = Playing(1);
  // The single kill brings the target to zero and starts stage 1. The next kill finds it already
  // used up and still advances, to stage 2, while the total reaches 2 and becomes the best.
  hud->EnemyKilled();
  EXPECT_EQ(survival->currentSurvivalLevel, 1);
  EXPECT_EQ(hud->killCountText->text, "Total Kills = 1");
  EXPECT_FALSE(MConstants::isGameOver) << "a survival run never completes from a kill";
  hud->EnemyKilled();  // the next stage has not set its target yet
  EXPECT_EQ(survival->currentSurvivalLevel, 2);
  EXPECT_EQ(PlayerDataController::Instance->playerData.BestKill, 2);
  Seconds(2);
  EXPECT_FALSE(Shown(hud->rewardMenu));

  // The value in memory is wiped first, so the 2 that reappears can only have been read back by
  // Load.
  PlayerDataController::Instance->playerData.BestKill = 0;
  PlayerDataController::Instance->Load();
  EXPECT_EQ(PlayerDataController::Instance->playerData.BestKill, 2) << "saved";
}

TEST_F(Hud, ThermalEnergyDrainsWithGameTimeSoAPausedGameKeepsItAndFrameRatesDrainAlike) {
  for (double frameStep : {1.0 / 60, 1.0 / 30}) {
    SCOPED_TRACE(frameStep);
    // The old engine is torn down before its replacement is built. Static values outlive an
    // engine, so they are reset by hand, and the template is dropped so that nothing from the old
    // engine carries over.
    engine_.reset();
    engine::EngineSettings settings;
    settings.frameStep = frameStep;
    engine_ = std::make_unique<engine::Engine>(settings);
    MConstants::ResetToInitialValues();
    holderTemplate_ = nullptr;
    HudMenuManager* hud = MakeHud([&](HudMenuManager& h) {
      h.thermalSlideImage = Make("Energy", &h.node())->AddComponent<engine::Image>();
      h.thermalDecreaseRatio = 0.002f;
    });
    ASSERT_TRUE(RunUntil([] { return MConstants::isGameStarted; }, 1.5));  // play has started: time scale 1
    hud->ActivateThermalView();
    Seconds(1);
    // At 1/60 s steps, 60 frames take 0.002 each; at 1/30 s steps, 30 frames must take 0.004 each.
    // Both drain 0.12 and leave 0.88.
    EXPECT_NEAR(hud->thermalSlideImage->fillAmount(), 0.88f, 1e-3f) << "0.002 per 1/60 s of play";
    host().clock().timeScale = 0.001;  // the pause panel
    // Ten real seconds at a scale of 0.001 are 0.01 s of game time, which drains about 0.0012. The
    // tolerance below is wider than the one above to admit that.
    Seconds(10);
    EXPECT_NEAR(hud->thermalSlideImage->fillAmount(), 0.88f, 2e-3f) << "the pause keeps the energy";
    EXPECT_TRUE(MConstants::ThermalVision);
  }
}

TEST_F(Hud, ThermalViewDrainsAFixedAmountPerFrameAndSwitchesOffAtATenth) {
  engine::Node* cameraNode = Make("Camera");
  cameraNode->tag = "MainCamera";
  cameraNode->AddComponent<engine::Camera>();
  auto* effect = cameraNode->AddComponent<ThermalNightVisionImageEffect>();
  // Starts disabled so that switching thermal view on has a visible effect to check.
  effect->SetEnabled(false);
  HudMenuManager* hud = MakeHud([&](HudMenuManager& h) {
    auto* bar = Make("Energy", &h.node())->AddComponent<engine::Image>();
    h.thermalSlideImage = bar;
    h.thermalDecreaseRatio = 0.25f;  // ceil(0.9 / 0.25) = 4 frames
  });
  Frames(1);
  hud->ActivateThermalView();
  EXPECT_TRUE(MConstants::ThermalVision);
  EXPECT_TRUE(effect->enabled());
  Frames(3);
  EXPECT_TRUE(MConstants::ThermalVision);
  // Three frames take 1.0 down to 0.25, still above the 0.1 limit. The fourth would reach 0, so
  // the view switches off and the bar refills within that same frame.
  EXPECT_FLOAT_EQ(hud->thermalSlideImage->fillAmount(), 0.25f);
  Frames(1);
  EXPECT_FALSE(MConstants::ThermalVision);
  EXPECT_FALSE(effect->enabled());
  EXPECT_FLOAT_EQ(hud->thermalSlideImage->fillAmount(), 1.0f) << "refilled";
  Frames(5);
  EXPECT_FLOAT_EQ(hud->thermalSlideImage->fillAmount(), 1.0f) << "the drain stopped";

  // Called first with the view off, then with it on and half drained, which tells a plain
  // switch-off with refill from a toggle.
  hud->zoomOut();
  EXPECT_FALSE(MConstants::ThermalVision) << "closing the scope never switches thermal view on";
  hud->ActivateThermalView();
  Frames(2);
  hud->zoomOut();
  EXPECT_FALSE(MConstants::ThermalVision);
  EXPECT_FLOAT_EQ(hud->thermalSlideImage->fillAmount(), 1.0f);
}

TEST_F(Hud, ThermalEnergyLastsTheFramesItsRatioGives) {
  struct Case {
    float ratio;
    int frames;  // ceil(0.9 / ratio)
  };
  // 0.9 / 0.007 is about 128.6 and rounds up to 129. The other ratios divide 0.9 evenly, so their
  // last step lands right on the 0.1 limit, where accumulated float error from repeated
  // subtraction could shift the count by a frame.
  for (Case c : {Case{0.002f, 450}, Case{0.003f, 300}, Case{0.0015f, 600}, Case{0.007f, 129}}) {
    SCOPED_TRACE(c.ratio);
    HudMenuManager* hud = MakeHud([&](HudMenuManager& h) {
      h.thermalSlideImage = Make("Energy", &h.node())->AddComponent<engine::Image>();
      h.thermalDecreaseRatio = c.ratio;
    });
    Frames(1);
    hud->ActivateThermalView();
    int frames = 0;
    // The cap ends the loop if the drain never finishes; the longest expected run is 600 frames.
    while (MConstants::ThermalVision && frames < 2000) {
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    // Removes this round's HUD so that it does not keep running beside the next one while both
    // share the static ThermalVision flag.
    host().DestroyNow(&hud->node());
  }
}

TEST_F(Hud, ANotificationClearsAfterTwoSecondsAndAtOnceWhenTheLevelEnds) {
  HudMenuManager* hud = Playing(3);
  hud->NotificationText->text = "Enemies incoming!";
  // The routine is started by name and does not supply the text; it only clears what was put
  // there, between the checks at 1.9 s and 2.1 s.
  hud->StartRoutine("ShowNotification");
  Seconds(1.9);
  EXPECT_EQ(hud->NotificationText->text, "Enemies incoming!");
  Seconds(0.2);
  EXPECT_EQ(hud->NotificationText->text, "");

  hud->HostageRescue_text = "Rescue the hostage!";
  hud->HostageText();
  EXPECT_EQ(hud->NotificationText->text, "Rescue the hostage!");
  // No frame is stepped before the next check, so the text has to be cleared inside the call
  // itself and not by a routine later on.
  hud->GameOver();
  EXPECT_EQ(hud->NotificationText->text, "");
}

TEST_F(Hud, PauseAndResumeHoldTheFirstPersonPlayerWhenThereIsOne) {
  HudMenuManager* hud = Playing(3);
  hud->PauseGame();  // a wave scene: no first-person player
  EXPECT_TRUE(Shown(hud->pauseGame));
  EXPECT_FALSE(hud->player);

  // The player appears only after the HUD has been created and paused once, so PausePlayer has to
  // find it at the time of the call.
  auto* player = Make("FirstPerson")->AddComponent<FirstPersonPlayer>();
  auto* look = player->node().AddComponent<SmoothMouseLook>();
  hud->SmoothMouseLook = look;
  hud->PausePlayer();
  EXPECT_TRUE(Shown(hud->okButton));
  EXPECT_EQ(hud->player.Get(), player);
  EXPECT_TRUE(player->paused);
  // Changing the stored record alone has no effect on the look component. ResumeGame copies it to
  // the static sensitivity and to both fields of the component.
  PlayerDataController::Instance->playerData.SensivityValue = 2.5f;
  hud->ResumeGame();
  EXPECT_FALSE(player->paused);
  EXPECT_FLOAT_EQ(HudMenuManager::sensitivity, 2.5f);
  EXPECT_FLOAT_EQ(look->sensitivity, 2.5f);
  EXPECT_FLOAT_EQ(look->sensitivityAmt, 2.5f);

  auto* input = player->node().AddComponent<InputControl>();
  Frames(1);
  // The flags are raised after the input's first frame, leaving CancelShooting as the only thing
  // that runs between setting and checking them.
  input->iszoomstart = input->zoomHold = true;
  hud->CancelShooting();
  EXPECT_FALSE(input->iszoomstart);
  EXPECT_FALSE(input->zoomHold);
  EXPECT_TRUE(input->cancelShot);
}

TEST_F(Hud, ARevivePutsTheClockBackAndLetsTheLevelEndAgain) {
  auto* timer = Make("Timer")->AddComponent<Timer>();
  HudMenuManager* hud = Playing(1);
  timer->time = 42;
  MConstants::isTimeOver = true;
  MConstants::isPlayerWin = false;
  hud->GameOver();
  host().clock().timeScale = 0.001;  // the revive panel holds the game
  // Revive has to restore the time scale as well as the flags, or the wait below would pass almost
  // no game time.
  hud->Revive();
  EXPECT_EQ(timer->time, 0);
  EXPECT_FALSE(MConstants::isTimeOver);
  EXPECT_FALSE(MConstants::isGameOver);
  EXPECT_EQ(host().clock().timeScale, 1.0);
  Seconds(1.1);  // the first end's screens still open
  hud->gameOverMenu->SetActive(false);
  // The target is still 1, since the level ended by a fail and not by a kill. This kill therefore
  // reaches zero, and it can end the level only because Revive cleared isGameOver.
  hud->EnemyKilled();
  Seconds(1.1);
  EXPECT_TRUE(Shown(hud->rewardMenu)) << "the revived level can still be won";
}

TEST_F(Hud, EverySceneBoundOperationIsCallableByName) {
  HudMenuManager* hud = Playing(3);
  // Only the lookup in the type's method table is checked; nothing is invoked. Renaming or
  // unregistering a method makes its lookup return null, which a caller by name, such as
  // StartRoutine above, would otherwise meet only at run time.
  for (const char* name : {"EnemyKilled", "GameComplete", "GameOver", "GameFail", "ShowAd", "GameOverByRewardMenu",
                           "GameOverByNoRevive", "CloseWatchVideoToAddBullets", "Revive", "zoomOut",
                           "ActivateThermalView", "ShowNotification", "EnableAllUi", "PlayFastBgMusic",
                           "CheckTutorials", "PauseGame", "ResumeGame", "PausePlayer", "TimeScaleToOne", "StartGame",
                           "hideCameraInstruction", "EnableRadar", "CancelShooting", "HideFireTutorial",
                           "SwapToShotGun", "HostageText", "ShowZoomSliderTutorial", "StartLevel1Tutorial",
                           "ShowSniper", "SniperZoom", "LapCompleteRemove", "WatchVideoToAddBullets",
                           "ShowFireTutorial", "IntroduceThermalView", "ThermalTutorialFire"}) {
    EXPECT_NE(hud->Type().methods.Find(name), nullptr) << name;
  }
}

}  // namespace
