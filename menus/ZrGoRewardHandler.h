#pragma once
// One bottle board of the level-end menu, shown after a won level whose number is a multiple of 3.
// A sniper scope, moved by the board's animation, sweeps over a row of bottles, each worth a multiple
// of the level's gold; the animation's events report the bottle under the scope and its multiple, and
// the label shows the gold times that multiple. The player takes the level's gold unchanged (no
// thanks) or watches a rewarded video: the scope stops, the bottle under it breaks, and a watched
// video pays the shown amount. The board then pays the record once, saves and leaves the level
// through the menu's claim.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class Label;
}  // namespace engine
class GameOverMenuManager;

class ZrGoRewardHandler : public engine::Component {
  ENGINE_COMPONENT(ZrGoRewardHandler)
 public:
  /// Seconds after the board's first frame at which its buttons take their final scale.
  static constexpr float kButtonScaleDelay = 6.0f;
  /// Seconds a multiplied payment waits before its coin effect.
  static constexpr float kMultipliedCoinDelay = 0.5f;
  /// Seconds from the coin effect to the count-up of the menu's gold counter.
  static constexpr float kCountDelay = 1.5f;
  /// Seconds from the count-up to the payment into the record and the claim.
  static constexpr float kPayDelay = 1.3f;

  engine::Ref<engine::Node> parentObject;  ///< the board's root, shown or hidden by the level-end menu
  int32_t levelReward = 0;                 ///< the level's gold, written by the level-end menu
  int32_t currentX = 0;                    ///< multiple of the bottle under the scope (from the animation)
  int32_t totalReward = 0;                 ///< currentX × levelReward
  engine::Ref<engine::Label> rewardTex;    ///< shows totalReward
  engine::Ref<engine::Animator> animator;  ///< plays the scope's sweep; its events report the bottle
  int32_t aniamtionIndex = 0;              ///< index of the bottle under the scope (from the animation)
  std::vector<engine::Ref<engine::Node>> bottle;           ///< the bottles, in order
  std::vector<engine::Ref<engine::Node>> particleEffects;  ///< one break effect per bottle
  engine::Ref<engine::Node> scopeTransform;                ///< the scope; optional
  engine::Ref<GameOverMenuManager> gameOverScript;         ///< the level-end menu
  engine::Ref<engine::Node> NextBtn;                       ///< the board's next button

  static void RegisterMethods(engine::MethodTable& m);

  /// Hides every break effect; the buttons are rescaled kButtonScaleDelay seconds later.
  void OnFirstFrame() override;

  /// The menu's button parent at 0.9 and the next button at 1.
  void ForcedScalebtns();
  /// `levelReward` = the value.
  void SetEarnedCoins(int32_t earnedCoins) { levelReward = earnedCoins; }
  /// Animation event: the multiple of the bottle under the scope; the label shows the amount.
  void RewardsIndex(int32_t x);
  /// Animation event: the index of the bottle under the scope.
  void AnimationIndex(int32_t animIndex);
  /// Breaks bottle `itemIndex` (hidden, its effect shown, the scope over it); other indexes do nothing.
  void ActivateParticleEffect(int32_t itemIndex);
  /// The video button: the no-video popup when none is ready; else the scope stops, the bottle under
  /// it breaks and a video shows.
  void OnWatchVidoAd();
  /// Shows a rewarded video with OnRewardSucces as its callback.
  void OnRewardClick();
  /// End of the video: on success pays totalReward as a multiplied payment ("RD_GO2x").
  void OnRewardSucces(bool isSuccess);
  /// Pays levelReward as a plain payment.
  void OnNoThanks();

  /// True while a payment runs and once one has paid: every later request is ignored, so the level's
  /// gold is paid once.
  bool paymentStarted() const { return paid_ || payment_.Running(); }
  /// True once the sweep has reported a bottle (a video before that would pay nothing).
  bool bottleReported() const { return reported_; }

 private:
  void StartPayment(int32_t amount, bool multiplied);
  engine::Routine Payment(int32_t amount, bool multiplied);

  engine::RoutineHandle payment_;
  bool paid_ = false;
  bool reported_ = false;
};
