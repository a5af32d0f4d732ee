#pragma once
// The ads layer's ad-network listener. Its requests are empty steps (the live ads go through the ads
// facade); what it keeps is the bookkeeping around them: per ad kind a retry that waits `waitTime`
// seconds after a failure, at most `maxTryCount` times, and the rewarded-video sequences that hand
// their result to the ads facade.
//
// The retry waits count real (unscaled) seconds, so a failure while the game is paused is still
// retried on time.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class NetworkAdListener : public engine::Component {
  ENGINE_COMPONENT(NetworkAdListener)
 public:
  /// The kinds with a retry, in the order the retry checks them.
  enum class AdKind { Static, Video, Rewarded, RewardedInterstitial, Count };
  static constexpr int kKindCount = static_cast<int>(AdKind::Count);

  /// Ad-unit identifiers of one platform (editor values).
  struct AdIds {
    std::string app, banner, staticAd, interstitial, rewarded, nativeBanner, rewardedInterstitial;
  };
  /// The retry state of one ad kind.
  struct Retry {
    bool retry = false;      ///< a failed request waits to be retried
    float failedAt = 0;      ///< real seconds of the failure
    int32_t tryCount = 0;
  };

  static inline engine::Ref<NetworkAdListener> instance;

  bool showBannerOnAwake = true;
  AdIds androidIds, iosIds, ids;
  bool userCompletedRewardedVideo = false;
  bool staticAdOpened = false;
  bool videoAdOpened = false;
  bool loadRewardedAd = true;
  bool loadRewardedInterstialAd = true;
  float waitTime = 30;
  int32_t maxTryCount = 3;
  std::array<Retry, kKindCount> retries{};
  /// Requests made so far per kind (the requests themselves do nothing).
  std::array<int, kKindCount> requests{};

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;
  void OnFrame() override;

  /// A request of `kind` failed now: it is retried `waitTime` real seconds later.
  void RequestFailed(AdKind kind);
  /// Queues the loading step on the main-thread dispatcher.
  void loadAds();
  bool isRewardedVideoAvailable() const { return false; }
  bool IsStaticAdAvailAble() const { return false; }
  bool IsVideoAdAvailAble() const { return false; }
  void SetFalse();
  /// The rewarded video was earned / closed.
  void OnRewardEarned();
  void OnRewardClosed();

  Retry& RetryOf(AdKind kind) { return retries[static_cast<int>(kind)]; }

 private:
  void LoadStep();
  void Request(AdKind kind);
  engine::Routine RewardClosed();
};
