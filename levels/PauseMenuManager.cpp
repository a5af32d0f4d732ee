/*
 * Slows the game and mutes it while the pause menu is open, then either resumes play, goes to the
 * menu scene or reloads the level. Time scale and volume are engine-wide, so all three buttons
 * restore them through RestoreTimeAndSound. Continue and Retry first pass BeginLeaving, which lets
 * only one of them through and from then on blocks Resume too.
 */
#include "levels/PauseMenuManager.h"

#include <string>

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/audio/Audio.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "services/AdsManager.h"
#include "services/EventAnalyticsScript.h"
#include "services/EventCatalogue.h"

namespace {

constexpr const char* kMenuScene = "UIScene";
constexpr const char* kRetryEvent = "PauseRetry";

void ShowLoading() {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (engine::Node* loading = hud ? hud->loading.Get() : nullptr) loading->SetActive(true);
}

}  // namespace

void PauseMenuManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("Resume", &PauseMenuManager::Resume);
  m.Add("Continue", &PauseMenuManager::Continue);
  m.Add("Retry", &PauseMenuManager::Retry);
  m.Add("LoadLevel", &PauseMenuManager::LoadLevel);
}

// Runs at each opening of the menu. The advert routine is kept in pauseAd_ so that BeginLeaving
// can stop it.
void PauseMenuManager::OnEnable() {
  engine::Time::SetTimeScale(kPausedTimeScale);
  engine::AudioListener::SetVolume(0);
  AdsManager* ads = AdsManager::instance.Get();
  if (ads && ads->isGamePlayAdReadyToShow()) pauseAd_ = StartRoutine(ShowPauseAd());
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) {
    analytics->AddAnalyticsEvent(EventCatalogue::GamePause);
  }
}

engine::Routine PauseMenuManager::ShowPauseAd() {
  // Real time: the game clock runs at a thousandth of its speed while the menu is open, so a wait in
  // game time would hold the advert back for minutes.
  co_await engine::RealSeconds(kPauseAdDelay);
  // Looked up again because the manager found at the opening may be gone after the wait.
  if (AdsManager* ads = AdsManager::instance.Get()) ads->ShowPlacementAd();
}

void PauseMenuManager::RestoreTimeAndSound() {
  engine::Time::SetTimeScale(1);
  PlayerDataController* holder = PlayerDataController::Instance.Get();
  // OnEnable mutes whatever the setting is, so without a record holder, or with sound turned off
  // in the record, the volume stays at 0.
  if (holder && holder->playerData.isSoundOn) engine::AudioListener::SetVolume(1);
}

// Returns true to the first caller only. No method here clears leaving_, so a second tap, or Retry
// after Continue, does nothing while the load is pending.
bool PauseMenuManager::BeginLeaving() {
  if (leaving_) return false;
  leaving_ = true;
  StopRoutine(pauseAd_);  // an advert still to come would show over the loading overlay
  return true;
}

void PauseMenuManager::Resume() {
  if (leaving_) return;  // the level is being left: play does not go on meanwhile
  node().SetActive(false);
  RestoreTimeAndSound();
}

void PauseMenuManager::Continue() {
  if (!BeginLeaving()) return;
  ShowLoading();
  RestoreTimeAndSound();
  CallLater("LoadLevel", kLoadDelay);
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) {
    const std::string_view name = EventCatalogue::LevelExit(MConstants::CurrentGameMode);
    const int level = MConstants::CurrentLevelNumber;
    analytics->AddCustomEvent(name, {{"level_index", std::to_string(level)}});
    analytics->AddAnalyticsEvent(name, level);
  }
  // Comes last because ClearAllAssets passes on an error thrown by a release; by then the scene
  // change is queued and the exit has been reported.
  if (LevelsManager* levels = LevelsManager::instance.Get()) levels->ClearAllAssets();
}

void PauseMenuManager::Retry() {
  if (!BeginLeaving()) return;
  ShowLoading();
  RestoreTimeAndSound();
  // The reloaded scene picks its level again from MConstants::CurrentLevelNumber. LevelsManager
  // wrote the number really played there, so a level drawn at random is repeated, not drawn anew,
  // as long as nothing changes the number meanwhile.
  engine::Scenes::ReloadActive();
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddCustomEvent(kRetryEvent, {});
}

void PauseMenuManager::LoadLevel() { engine::Scenes::Load(kMenuScene); }
