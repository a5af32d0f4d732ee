/*
 * Counts ad requests by kind, repeats failed ones and reports reward outcomes to the ads facade.
 * RequestFailed marks a kind and notes the time; OnFrame later asks again until the tries are used
 * up. The reward handlers work together through sawCompleteRewardedAd, which tells the closing
 * routine whether the reward was already reported.
 */
#include "services/NetworkAdListener.h"

#include "core/AdConstants.h"
#include "core/MConstants.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "services/AdsManager.h"
#include "services/InternetCheck.h"

void NetworkAdListener::RegisterMethods(engine::MethodTable& m) {
  // CallLater asks for this method by name, so the string here and in the reward handlers must
  // stay the same.
  m.Add("SetFalse", &NetworkAdListener::SetFalse);
  m.Add("loadAds", &NetworkAdListener::loadAds);
}

void NetworkAdListener::OnCreate() {
  instance = this;
  ids = androidIds;
}

void NetworkAdListener::Request(AdKind kind) { ++requests[static_cast<int>(kind)]; }

void NetworkAdListener::RequestFailed(AdKind kind) {
  Retry& r = RetryOf(kind);
  r.retry = true;
  r.failedAt = static_cast<float>(engine::Time::realtimeSinceStartup());
}

void NetworkAdListener::OnFrame() {
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  for (int i = 0; i < kKindCount; ++i) {
    Retry& r = retries[i];
    // With a failure at 10 s and a waitTime of 5, the retry goes out on the first frame after 15
    // s. Success does not lower tryCount here, so the limit covers a kind's retries together.
    if (r.retry && r.tryCount < maxTryCount && now > r.failedAt + waitTime) {
      r.retry = false;
      ++r.tryCount;
      Request(static_cast<AdKind>(i));
      return;  // one retry a frame
    }
  }
}

void NetworkAdListener::loadAds() {
  engine::Ref<NetworkAdListener> self(this);
  // The step runs later from the queue, when this listener may be gone, hence the Ref tested
  // inside.
  engine::MainThreadDispatcher::Current().Enqueue([self] {
    if (self) self->LoadStep();
  });
}

void NetworkAdListener::LoadStep() {
  InternetCheck* check = InternetCheck::Instance.Get();
  if (!check || !check->isInternetReachable()) return;
  Request(AdKind::Static);
  if (loadRewardedInterstialAd) Request(AdKind::RewardedInterstitial);
  // With limitAds set, rewarded ads are left out even if loadRewardedAd is on.
  if (!AdConstants::limitAds) {
    Request(AdKind::Video);
    if (loadRewardedAd) Request(AdKind::Rewarded);
  }
}

void NetworkAdListener::SetFalse() { MConstants::adViewed = false; }

void NetworkAdListener::OnRewardEarned() {
  AdConstants::sawCompleteRewardedAd = true;
  AdConstants::isRewardedAd = false;
  AdConstants::sawRewardedAd = true;
  if (AdsManager* ads = AdsManager::instance.Get()) ads->RewardedAdCallBack(true);
  CallLater("SetFalse", 0.5f);
}

void NetworkAdListener::OnRewardClosed() { StartRoutine(RewardClosed()); }

engine::Routine NetworkAdListener::RewardClosed() {
  // Gives a reward that arrives just after the close time to set sawCompleteRewardedAd; without
  // the wait, the facade could be told false and then true.
  co_await engine::Seconds(0.25f);
  if (!AdConstants::sawCompleteRewardedAd) {
    if (AdsManager* ads = AdsManager::instance.Get()) ads->RewardedAdCallBack(false);
  }
  // Reset for the next ad, or closing that one early would pass for a complete view and go
  // unreported.
  AdConstants::sawCompleteRewardedAd = false;
  CallLater("SetFalse", 0.5f);
}
