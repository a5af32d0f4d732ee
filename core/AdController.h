#pragma once
// The ads layer's persistent controller. Its bootstrap step waits 1 s of real time and then raises
// `loadNextScene`, whose handlers (SceneLoadingScript) move on to the next scene of the build order.
// Its small state machine is mostly dormant: only the pause state counts, and the internet-check
// state runs the reachability probe; the reward events call the handlers the game added.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AdConstants.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

/// A list of parameterless handlers, added and removed by id.
class SceneLoadEvent {
 public:
  /// Adds a handler; returns its id.
  int Add(std::function<void()> handler);
  void Remove(int id);
  bool Empty() const { return handlers_.empty(); }
  void Clear() { handlers_.clear(); }
  /// Calls every handler present when the call starts and still present when its turn comes.
  void Raise();

 private:
  std::vector<std::pair<int, std::function<void()>>> handlers_;
  int nextId_ = 1;
};

class AdController : public engine::Component {
  ENGINE_COMPONENT(AdController)
 public:
  /// Method the internet-check state calls on the registered probe.
  static constexpr std::string_view kProbeMethod = "CheckInternetAvailablity";

  /// The latest controller created.
  static inline engine::Ref<AdController> instance;
  /// Raised by the bootstrap step once 1 s of real time has passed.
  static inline SceneLoadEvent loadNextScene;
  static inline SceneLoadEvent gaveRewardMethod;
  static inline SceneLoadEvent noRewardedVideoMethod;
  static inline SceneLoadEvent cancelRewardedAdMethod;
  /// The reachability probe of the layer (it registers itself when created).
  static inline engine::Ref<engine::Component> internetCheck;
  /// Sends an ad event through the analytics router; the router plugs itself in.
  static inline std::function<void(std::string_view adType)> adAnalysis;

  int32_t staticAdCount = 1;
  bool internetAvailable = false;

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;

  /// `currentState` = state, then ChangeState().
  void ShowFullScreenAd(AdConstants::States state);
  /// Nothing while ads are off, unless the state is OnMoreGames; OnPause counts one more static ad,
  /// InternetCheck runs the probe; other states do nothing.
  void ChangeState();
  /// Reads whether ads are displayed; nothing more.
  void ShowBannerAd();
  /// Calls the no-video handlers, if any, and then sends "NO_REWARD".
  void NoRewardedAdAvailable();
  /// Calls the reward handlers, if any; `sawRewardedAd` = false.
  void GaveReward();
  void CancelRewardedAd();
  void HideBannerAd() {}
  void ShowAdaptiveBannerAd() {}
  void HideAdaptiveBannerAd() {}
  void showNativeBannerAd() {}
  void hideNativeBannerAd() {}
  void ShowMoreGames() {}
  void PromptRateMenu(bool) {}

 private:
  engine::Routine Bootstrap();
};
