#pragma once
// The reward gauge of a won level's end: a needle swings over a fan of sectors, each with a gold
// multiplier. The player takes the level's gold unchanged, or stops the needle and watches a rewarded
// video for the gold times the sector under the needle. Either way the gauge pays the record once,
// saves and leaves the level through the level-end menu's claim.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "menus/TriangleData.h"

class Needle;
class NumberAnimatorScript;

class RewardGageSystem : public engine::Component {
  ENGINE_COMPONENT(RewardGageSystem)
 public:
  /// Frames per second the gauge asks the device for.
  static constexpr int kTargetFrameRate = 60;
  /// Gold the claim button pays whatever the level earned.
  static constexpr int32_t kClaimGold = 200;
  /// Seconds before the coin effect of a multiplied payment.
  static constexpr float kMultipliedCoinDelay = 0.1f;
  /// Seconds from the coin effect to the count-up of the gold display.
  static constexpr float kCountDelay = 1.5f;
  /// Seconds from the count-up to the payment into the record and the claim.
  static constexpr float kPayDelay = 1.3f;

  engine::Ref<Needle> needle;                       ///< the swinging needle
  float totalAngle = 180;                           ///< degrees all sectors together cover
  std::vector<TriangleData> rewardTrianglesData;    ///< sectors, from angle 0 upward
  engine::Ref<engine::Node> multiplierTextsParent;  ///< one label per sector as its children, in order
  int32_t earnedCoins = 0;                          ///< the level's gold, written by the level-end menu
  engine::Ref<engine::Node> coin1xAnimation;        ///< coin effect of a plain payment
  engine::Ref<engine::Node> coin2xAnimation;        ///< coin effect of a multiplied payment
  engine::Ref<NumberAnimatorScript> animatorScript; ///< gold counter that counts the payment up

  static void RegisterMethods(engine::MethodTable& m);

  /// Asks for 60 frames per second.
  void OnCreate() override;
  /// Makes an interface event system when the scene has none.
  void OnFirstFrame() override;
  /// Hides both coin effects.
  void OnEnable() override;
  /// Highlights the label of the sector under the needle.
  void OnFrame() override;

  /// The sector under the needle's multiplier times earnedCoins (earnedCoins without sectors).
  int32_t GetRewardCoins() const;
  int32_t GetEarnedCoins() const { return earnedCoins; }
  void SetEarnedCoins(int32_t coins) { earnedCoins = coins; }
  /// Index of the sector under the needle: the first whose running sum of angles passes the needle's
  /// angle, else the last; -1 without sectors.
  int CurrentSector() const;
  /// Index of the sector that covers `angle` degrees (as CurrentSector).
  int SectorAt(float angle) const;

  /// The video button: the no-video popup when none is ready, else the needle stops and a video shows.
  void WatchVideoButtonClicked();
  /// Shows a rewarded video with OnRewardSucces as its callback.
  void OnRewardClick();
  /// End of the video: on success pays GetRewardCoins() as a multiplied payment.
  void OnRewardSucces(bool isSuccess);
  /// Pays earnedCoins as a plain payment.
  void OnNoThanks();
  /// Pays kClaimGold as a plain payment.
  void OnClaim();
  /// Stops the needle.
  void voidContinueButtonCallback();
  /// Lets the needle swing again.
  void Reset();

  /// True while a payment runs and once one has paid: every later request is ignored, so a level's
  /// gold is paid once (a payment cut short by hiding the gauge may start again).
  bool paymentStarted() const { return paid_ || payment_.Running(); }

 private:
  void StartPayment(int32_t amount, bool multiplied);
  engine::Routine Payment(int32_t amount, bool multiplied);

  engine::RoutineHandle payment_;
  bool paid_ = false;
};
