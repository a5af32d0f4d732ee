/*
 * Runs one gameplay scene from load to end screen, with much of its state in the static flags of
 * MConstants. Creation resets those flags, and the first frame schedules StartGame, which sets
 * play going. Outside survival mode, kills lower RegisteredEnemyToKill until GameComplete raises
 * isGameOver and schedules GameFail, which reads isPlayerWin to choose the end panel; GameOver
 * takes the same path with the result it finds. Thermal view runs beside this: ActivateThermalView
 * toggles it, and OnFrame drains its bar until it calls the toggle again.
 */
#include "levels/HudMenuManager.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/ThermalNightVisionImageEffect.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "levels/SurvivalLevelsManager.h"
#include "levels/Timer.h"
#include "levels/ZrPlayerUIController.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"
#include "player/first_person/InputControl.h"
#include "player/first_person/SmoothMouseLook.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"
#include "services/EventCatalogue.h"

namespace {

using Mode = MConstants::GAME_MODES;

constexpr float kTapHintSeconds = 5.0f;
constexpr int kLastLevelWithoutThermal = 4;
constexpr int kLastLevelWithoutInterstitial = 2;

// An empty reference is skipped, so a scene that leaves one of these nodes unassigned still runs.
void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

void Send(std::string_view name) {
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent(name);
}

}  // namespace

// The strings are the names under which CallLater, StartRoutine and scene bindings find the
// methods. Renaming "StartGame", "GameFail" or "ShowNotification" here means changing the calls
// further down as well, since the compiler does not check the strings.
void HudMenuManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("EnemyKilled", &HudMenuManager::EnemyKilled);
  m.Add("GameComplete", &HudMenuManager::GameComplete);
  m.Add("GameOver", &HudMenuManager::GameOver);
  m.Add("GameFail", &HudMenuManager::GameFail);
  m.Add("ShowAd", &HudMenuManager::ShowAd);
  m.Add("GameOverByRewardMenu", &HudMenuManager::GameOverByRewardMenu);
  m.Add("GameOverByNoRevive", &HudMenuManager::GameOverByNoRevive);
  m.Add("CloseWatchVideoToAddBullets", &HudMenuManager::CloseWatchVideoToAddBullets);
  m.Add("Revive", &HudMenuManager::Revive);
  m.Add("zoomOut", &HudMenuManager::zoomOut);
  m.Add("ActivateThermalView", &HudMenuManager::ActivateThermalView);
  m.Add("ShowNotification", &HudMenuManager::ShowNotification);
  m.Add("EnableAllUi", &HudMenuManager::EnableAllUi);
  m.Add("PlayFastBgMusic", &HudMenuManager::PlayFastBgMusic);
  m.Add("CheckTutorials", &HudMenuManager::CheckTutorials);
  m.Add("PauseGame", &HudMenuManager::PauseGame);
  m.Add("ResumeGame", &HudMenuManager::ResumeGame);
  m.Add("PausePlayer", &HudMenuManager::PausePlayer);
  m.Add("TimeScaleToOne", &HudMenuManager::TimeScaleToOne);
  m.Add("StartGame", &HudMenuManager::StartGame);
  m.Add("hideCameraInstruction", &HudMenuManager::hideCameraInstruction);
  m.Add("EnableRadar", &HudMenuManager::EnableRadar);
  m.Add("CancelShooting", &HudMenuManager::CancelShooting);
  m.Add("HideFireTutorial", &HudMenuManager::HideFireTutorial);
  m.Add("SwapToShotGun", &HudMenuManager::SwapToShotGun);
  m.Add("HostageText", &HudMenuManager::HostageText);
  m.Add("ShowZoomSliderTutorial", &HudMenuManager::ShowZoomSliderTutorial);
  m.Add("StartLevel1Tutorial", &HudMenuManager::StartLevel1Tutorial);
  m.Add("ShowSniper", &HudMenuManager::ShowSniper);
  m.Add("SniperZoom", &HudMenuManager::SniperZoom);
  m.Add("LapCompleteRemove", &HudMenuManager::LapCompleteRemove);
  m.Add("WatchVideoToAddBullets", &HudMenuManager::WatchVideoToAddBullets);
  m.Add("ShowFireTutorial", &HudMenuManager::ShowFireTutorial);
  // IntroduceThermalView has two overloads, so the cast is needed to pick the one without an
  // argument; a bare member pointer would be ambiguous.
  m.Add("IntroduceThermalView", static_cast<void (HudMenuManager::*)()>(&HudMenuManager::IntroduceThermalView));
  m.Add("ThermalTutorialFire", &HudMenuManager::ThermalTutorialFire);
}

// The MConstants flags are static and outlive a scene, so each one that a level can leave set is
// put back here before the later creation steps read it.
void HudMenuManager::OnCreate() {
  MConstants::LastBulletTarget.Reset();
  MConstants::BulletFired = false;
  MConstants::IslastBullet = false;
  MConstants::isPlayerWin = false;
  MConstants::HealtInstLimit = 0;
  MConstants::GunInstLimit = 0;
  // An air strike or thermal view of the previous level must not reach into this one: the win would
  // wait 3 s and the thermal button would start inverted.
  MConstants::isAIrStrike = false;
  MConstants::ThermalVision = false;

  // The holder has to exist before the sensitivity is read below. With neither a holder nor a
  // template the error is logged and the default sensitivity is used.
  if (!PlayerDataController::Instance) {
    if (engine::Node* templ = playerDataTemplate.Get()) {
      engine::Instantiate(*templ);
    } else {
      engine::Log::Error("HudMenuManager: no player-data holder and no template to create one");
    }
  }
  instance = this;
  MConstants::isGameOver = false;
  MConstants::bulletsFinished = false;
  sensitivity = PlayerDataController::Instance ? PlayerDataController::Instance->playerData.SensivityValue
                                               : kDefaultSensitivity;
  MConstants::autoFireMode = false;
  _audioSource = GetComponent<engine::AudioSource>();
  SetShown(tempLoading, true);
}

void HudMenuManager::OnFirstFrame() {
  skipTutorial = false;
  if (engine::AudioSource* source = _audioSource.Get()) {
    if (engine::Scenes::ActiveName() == MConstants::Env_UnderWater) {
      source->clip = underwaterSound;
      source->Play();
    }
  }
  const int level = MConstants::CurrentLevelNumber;
  EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get();
  if (analytics) analytics->AddAnalyticsEvent(EventCatalogue::LevelStart(MConstants::CurrentGameMode), level);
  if (AdsManager* ads = AdsManager::instance.Get()) ads->RequestBanner();
  // Play does not start in this frame: isGameStarted is set and the time scale put to 1 when
  // StartGame runs, kStartDelay seconds later.
  CallLater("StartGame", kStartDelay);

  // In MODE1 levels 1 to 4 go without thermal view and level 5 is the first to keep its button;
  // other modes keep it from the start. The button is both hidden and made non-interactable.
  if (MConstants::CurrentGameMode == Mode::MODE1 && level <= kLastLevelWithoutThermal) {
    if (engine::Image* button = thermalViewButton.Get()) {
      button->node().SetActive(false);
      if (auto* b = button->GetComponent<engine::Button>()) b->interactable = false;
    }
  }
  const bool online = MConstants::IsInternetConnection();
  Send(online ? EventCatalogue::InternetYes : EventCatalogue::InternetNo);
  Send(EventCatalogue::LevelEvent(level, "WaveStart"));
}

// With a full bar, the default ratio of 0.002 and the limit of 0.1, thermal view lasts (1 - 0.1) /
// 0.002 = 450 frames' worth, which is 7.5 seconds of game time.
void HudMenuManager::OnFrame() {
  if (!startThermalTime) return;
  engine::Image* bar = thermalSlideImage.Get();
  if (!bar) return;
  // The ratio is the energy of one frame at kThermalFramesPerSecond of game time. Draining by game time
  // rather than by frames drawn keeps the energy while the pause menu slows the game almost to a stop,
  // slows it with the slow-motion cameras, and makes it last as long on a slow device as on a fast
  // one. The fill is worked out from the time drained rather than lowered step by step, which would
  // gather rounding and last a frame longer than the ratio gives.
  thermalFrames_ += static_cast<double>(engine::Time::deltaTime()) * kThermalFramesPerSecond;
  // The sum is done in double and narrowed once for the bar. One second after a start at 1.0 it
  // gives 1 - 60 * 0.002 = 0.88.
  const double fill = static_cast<double>(thermalStartFill_) - thermalFrames_ * static_cast<double>(thermalDecreaseRatio);
  bar->SetFillAmount(static_cast<float>(fill));
  // ActivateThermalView is a toggle; it switches off here because startThermalTime is set only
  // while the view is on. It also clears that flag, so the next frame returns at the top.
  if (bar->fillAmount() <= kThermalEmptyFill) ActivateThermalView();
}

void HudMenuManager::StartGame() {
  engine::Time::SetTimeScale(1);
  MConstants::isGameStarted = true;
}

// The kill target must be registered before the first kill: from 0 the count drops to -1, which
// already counts as reached.
void HudMenuManager::EnemyKilled() {
  RegisteredEnemyToKill -= 1;
  if (MConstants::CurrentGameMode == Mode::SURVIVAL_MODE) {
    killCount += 1;
    if (engine::Label* label = killCountText.Get()) label->text = "Total Kills = " + std::to_string(killCount);
    if (RegisteredEnemyToKill <= 0) {
      if (SurvivalLevelsManager* survival = SurvivalLevelsManager::instance.Get()) survival->StartNextLevel();
    }
    // The best score is saved during the run, not at its end, so leaving early keeps it. With a
    // best of 12, the 13th kill writes 13, and each further kill of the run saves again.
    if (PlayerDataController* holder = PlayerDataController::Instance.Get()) {
      if (holder->playerData.BestKill < killCount) {
        holder->playerData.BestKill = killCount;
        holder->Save();
      }
    }
    // Survival leaves here and so does not reach GameComplete: clearing a stage leads to the next
    // one instead of a win.
    return;
  }
  if (RegisteredEnemyToKill <= 0) GameComplete();
}

void HudMenuManager::ClearNotification() {
  if (engine::Label* line = NotificationText.Get()) line->text.clear();
}

// isGameOver is raised first, so a second call during the delay cannot schedule GameFail twice.
// isPlayerWin must be set before the delay runs out, because GameFail reads it then.
void HudMenuManager::GameComplete() {
  if (MConstants::isGameOver) return;
  MConstants::isGameOver = true;
  ClearNotification();
  if (zoomedIn) zoomOut();
  MConstants::isPlayerWin = true;
  CallLater("GameFail", MConstants::isAIrStrike ? kAirStrikeEndDelay : kEndDelay);
  Send(EventCatalogue::LevelEvent(MConstants::CurrentLevelNumber, "WaveEnd"));
}

// Leaves isPlayerWin alone. OnCreate has set it to false, so the end counts as a loss unless the
// caller has changed it.
void HudMenuManager::GameOver() {
  if (MConstants::isGameOver) return;
  MConstants::isGameOver = true;
  ClearNotification();
  CallLater("GameFail", kEndDelay);
}

// Despite its name this opens the end panel for wins and losses alike. The interstitial is
// requested before the panel is shown.
void HudMenuManager::GameFail() {
  ShowAd();
  SetShown(MConstants::isPlayerWin ? rewardMenu : gameOverMenu, true);
  if (ZrPlayerUIController* waveHud = ZrPlayerUIController::instance.Get()) waveHud->ShowHideMainCamera(false);
}

void HudMenuManager::ShowAd() {
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads || !ads->isGamePlayAdReadyToShow()) return;
  if (MConstants::CurrentLevelNumber > kLastLevelWithoutInterstitial) ads->ShowPlacementAd();
}

void HudMenuManager::GameOverByRewardMenu() { SetShown(gameOverMenu, true); }

// Opens the menu at once, without the delay or the interstitial of GameFail. Raising isGameOver
// makes a later GameComplete or GameOver return without effect.
void HudMenuManager::GameOverByNoRevive() {
  MConstants::isGameOver = true;
  SetShown(gameOverMenu, true);
}

void HudMenuManager::CloseWatchVideoToAddBullets() {
  SetShown(outOfAmmoDialouge, false);
  GameOverByNoRevive();
}

// Clearing isGameOver lets the level end a second time. RegisteredEnemyToKill is not touched, so
// kills made before the revive still count.
void HudMenuManager::Revive() {
  if (Timer* timer = Timer::Instance.Get()) timer->resetTime();
  MConstants::isGameOver = false;
  engine::Time::SetTimeScale(1);
}

void HudMenuManager::zoomOut() {
  // The check matters because ActivateThermalView toggles: called with the view off, it would
  // switch it on.
  if (MConstants::ThermalVision) ActivateThermalView();
}

void HudMenuManager::ActivateThermalView() {
  MConstants::ThermalVision = !MConstants::ThermalVision;
  if (engine::Camera* camera = engine::Camera::main()) {
    if (auto* effect = camera->GetComponent<ThermalNightVisionImageEffect>()) effect->SetEnabled(MConstants::ThermalVision);
  }
  if (MConstants::ThermalVision) {
    startThermalTime = true;
    engine::Image* bar = thermalSlideImage.Get();
    // The drain starts from the fill found now, and OnFrame subtracts from this value. Without a
    // bar OnFrame returns early, so the view stays on until it is toggled by a call.
    thermalStartFill_ = bar ? bar->fillAmount() : 1.0f;
    thermalFrames_ = 0;
  } else {
    // Switching off refills the bar, whether the energy ran out or the view was closed early, so
    // the next use starts from 1.
    if (engine::Image* bar = thermalSlideImage.Get()) bar->SetFillAmount(1);
    startThermalTime = false;
  }
}

engine::Routine HudMenuManager::ShowNotification() {
  co_await engine::Seconds(kNotificationSeconds);
  ClearNotification();
}

// The marker is off while it is moved and turned, so it is enabled afresh for each head shot even
// if the last one is still showing. A call without a marker or position returns before the count.
void HudMenuManager::ShowHeadShort(engine::Node* pos) {
  engine::Node* marker = HeadShortObj.Get();
  if (!marker || !pos) return;
  marker->SetActive(false);
  marker->transform.SetPosition(pos->transform.position());
  if (engine::Camera* camera = engine::Camera::main()) marker->transform.LookAt(camera->transform().position());
  marker->SetActive(true);
  HeadShortCount += 1;
}

void HudMenuManager::EnableAllUi(bool enable) { SetShown(fireBtn, enable); }

void HudMenuManager::PlayFastBgMusic() {
  if (engine::AudioSource* source = _audioSource.Get()) {
    source->clip = fastBgMusic;
    source->Play();
  }
}

void HudMenuManager::CheckTutorials() {}

FirstPersonPlayer* HudMenuManager::FindPlayer() {
  // The player found is kept in the field, so the scene is searched again only while that
  // reference is empty.
  if (!player) player = engine::FindFirstOfType<FirstPersonPlayer>();
  return player.Get();
}

void HudMenuManager::SetPlayerPaused(bool paused) {
  if (FirstPersonPlayer* p = FindPlayer()) p->paused = paused;
}

void HudMenuManager::PauseGame() {
  SetShown(pauseGame, true);
  SetPlayerPaused(true);
}

void HudMenuManager::PausePlayer() {
  SetShown(okButton, true);
  SetPlayerPaused(true);
}

void HudMenuManager::ResumeGame() {
  // The record is read again on resume, so a sensitivity changed during the pause reaches the look
  // script.
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) sensitivity = holder->playerData.SensivityValue;
  // Inside this class SmoothMouseLook names the member, so the leading :: is needed to reach the
  // type.
  if (::SmoothMouseLook* look = SmoothMouseLook.Get()) {
    look->sensitivity = sensitivity;
    look->sensitivityAmt = sensitivity;
  }
  SetPlayerPaused(false);
}

void HudMenuManager::TimeScaleToOne() {
  engine::Time::SetTimeScale(1);
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  // The volume is raised only when the record has sound on; otherwise, or without a record, it
  // stays as it is.
  if (holder && holder->playerData.isSoundOn) engine::AudioListener::SetVolume(1);
}

void HudMenuManager::hideCameraInstruction() { SetShown(howToPlayScreen, false); }

void HudMenuManager::EnableRadar() { SetShown(Radar, true); }

void HudMenuManager::CancelShooting() {
  if (InputControl* input = InputControl::instance.Get()) {
    input->iszoomstart = false;
    input->zoomHold = false;
    input->cancelShot = true;
  }
}

// Works once per scene: after the first call once2 blocks it, so a tutorial shown again later is
// not hidden from here.
void HudMenuManager::HideFireTutorial() {
  if (once2) return;
  once2 = true;
  SetShown(fireTut, false);
}

// Does not change the weapon itself: it puts the change-gun button in place of the fire button.
// That happens only if slot 2, the third entry, holds a weapon the player has and is not already
// active.
void HudMenuManager::SwapToShotGun() {
  FirstPersonWeaponSlots* slots = FirstPersonWeaponSlots::instance.Get();
  if (!slots || slots->weaponOrder.size() < 3) return;
  engine::Node* shotgun = slots->weaponOrder[2].Get();
  if (!shotgun || shotgun->activeSelf()) return;
  auto* weapon = shotgun->GetComponent<FirstPersonWeapon>();
  if (!weapon || !weapon->haveWeapon) return;
  SetShown(fireBtn, false);
  SetShown(changeGunBtn, true);
  if (engine::Node* button = changeGunBtn.Get()) {
    if (auto* animator = button->GetComponent<engine::Animator>()) animator->SetEnabled(true);
  }
}

// Works on the current instance, which need not be this object. The line is written before the
// routine starts, since the routine only waits and clears.
void HudMenuManager::HostageText() {
  HudMenuManager* hud = instance.Get();
  if (!hud) return;
  if (engine::Label* line = hud->NotificationText.Get()) line->text = HostageRescue_text;
  hud->StartRoutine("ShowNotification");
}

void HudMenuManager::ShowZoomSliderTutorial() {
  if (!once) SetShown(zoomBtn, false);
}

engine::Routine HudMenuManager::StartLevel1Tutorial() {
  SetShown(TapToView, true);
  // The wait suspends this routine alone, so play goes on while the hint is shown.
  co_await engine::Seconds(kTapHintSeconds);
  if (!skipTutorial) SetShown(TapTutorial, true);
  SetShown(TapToView, false);
}
