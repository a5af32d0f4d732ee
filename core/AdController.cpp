/*
 * Runs the ads layer's start-up step, its ad-state changes and its reward callbacks, the last
 * through lists of handlers. On creation the controller records itself as the current instance, is
 * kept across scenes and starts the routine that raises the scene-load event. ShowFullScreenAd
 * puts the state in a static that ChangeState reads back, so ChangeState called on its own acts on
 * the state stored last.
 */
#include "core/AdController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

int SceneLoadEvent::Add(std::function<void()> handler) {
  // Ids count up and are not reused after a removal, so an old id cannot remove a newer handler.
  const int id = nextId_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void SceneLoadEvent::Remove(int id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void SceneLoadEvent::Raise() {
  const auto snapshot = handlers_;  // a handler may remove itself or others
  for (const auto& [id, handler] : snapshot) {
    // With handlers 1, 2 and 3, if 1 removes 2 and adds 4, this call runs 1 and 3; handler 4 waits
    // for the next Raise.
    const bool present = std::any_of(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h.first == id; });
    if (present && handler) handler();
  }
}

void AdController::RegisterMethods(engine::MethodTable& m) {
  m.Add("ChangeState", &AdController::ChangeState);
  m.Add("ShowBannerAd", &AdController::ShowBannerAd);
  m.Add("NoRewardedAdAvailable", &AdController::NoRewardedAdAvailable);
  m.Add("GaveReward", &AdController::GaveReward);
  m.Add("CancelRewardedAd", &AdController::CancelRewardedAd);
  m.Add("HideBannerAd", &AdController::HideBannerAd);
  m.Add("ShowMoreGames", &AdController::ShowMoreGames);
}

void AdController::OnCreate() {
  instance = this;
  engine::KeepAcrossScenes(&node());
  StartRoutine(Bootstrap());
}

engine::Routine AdController::Bootstrap() {
  co_await engine::RealSeconds(1);
  if (!loadNextScene.Empty()) {
    loadNextScene.Raise();
  } else {
    engine::Log::Error("You might haven't written code for scene loading in PluginCallBackManager like I did in SceneLoadingScript.");
    engine::Log::Error("-> Add SceneLoadingScript Logic in PluginCallBackManager");
  }
  co_await engine::RealSeconds(2);
}

void AdController::ShowFullScreenAd(AdConstants::States state) {
  AdConstants::currentState = state;
  ChangeState();
}

void AdController::ChangeState() {
  const AdConstants::States state = AdConstants::currentState;
  // The gate covers InternetCheck too: with ads off the probe is not run.
  if (state != AdConstants::States::OnMoreGames && !AdConstants::shouldDisplayAds()) return;
  switch (state) {
    case AdConstants::States::OnPause:
      ++staticAdCount;
      break;
    case AdConstants::States::InternetCheck:
      if (engine::Component* probe = internetCheck.Get()) {
        probe->Invoke(kProbeMethod);
      } else {
        engine::Log::Warning("AdController: no internet check to run");
      }
      break;
    default:
      break;
  }
}

void AdController::ShowBannerAd() { (void)AdConstants::shouldDisplayAds(); }

void AdController::NoRewardedAdAvailable() {
  // Without handlers this returns before the analytics call, so "NO_REWARD" is not sent either.
  if (noRewardedVideoMethod.Empty()) return;
  noRewardedVideoMethod.Raise();
  if (adAnalysis) adAnalysis("NO_REWARD");
}

void AdController::GaveReward() {
  if (!gaveRewardMethod.Empty()) gaveRewardMethod.Raise();
  AdConstants::sawRewardedAd = false;
}

void AdController::CancelRewardedAd() {
  if (!cancelRewardedAdMethod.Empty()) cancelRewardedAdMethod.Raise();
}
