#pragma once
// Kill-count rewards. The game counts per enemy kind how many the player has killed (one counter per
// kind in the key-value store, raised for every wave enemy that dies); the reward panel of the menu
// shows the first goal not yet paid (a number of kills of one kind) with its progress and pays 300 gold
// once it is reached. Goals are paid strictly in their list's order. Each goal has its own claim flag:
// "IsClaimed" + kind name for the first goal of a kind, "IsClaimed" + kind name + "_" + n for its n-th.
#include <cstdint>
#include <string>
#include <vector>

#include "enemies/ZREnemyMain.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

/// One kill goal.
struct ZRRewardDetails {
  ENEMY_AI targetAnimal = ENEMY_AI::FEMALE_GANGSTER;
  int32_t targetCount = 1;
  bool isClaimed = false;  ///< not used: the store's flag says
  engine::SpriteRef rewardSprite;
  std::string rewardDescription;
};

class ZRRewardManager : public engine::Component {
  ENGINE_COMPONENT(ZRRewardManager)
 public:
  static inline const std::string IsClaimed = "IsClaimed";
  /// Gold a reached goal pays.
  static constexpr int32_t kRewardGold = 300;
  /// Seconds from a claim to the next goal being shown.
  static constexpr float kNextGoalDelay = 2.0f;

  std::vector<ZRRewardDetails> rewardDetails;  ///< the goals, in claim order
  engine::Ref<engine::Image> targetImage, rewardImage, progressBar;
  engine::Ref<engine::Label> detailsText, countText;
  engine::Ref<engine::Node> claimObject;     ///< the claim button's object
  engine::Ref<engine::Node> rewardParticle;  ///< shown on a claim

  /// Key of a kind's kill counter: "KillCount" + the kind's name ("KillCountGANSTER1").
  static std::string KillCountKey(ENEMY_AI targetAnimal);
  /// Adds 1 to the kind's kill counter and flushes the store.
  static void SetKillCount(ENEMY_AI targetAnimal);

  static void RegisterMethods(engine::MethodTable& m);

  /// Shows the current goal.
  void OnFirstFrame() override;

  /// Picks the first goal not paid and shows it; hides the panel when every goal is paid.
  void SetCurrentRewardDetails();
  /// The claim button: pays the current goal once when it is reached; the next goal shows 2 s later.
  void OnClaim();

  /// The goal shown; nullptr when every goal is paid.
  const ZRRewardDetails* currentRewardDetails() const;
  /// The claim flag's key of goal `index` of the list.
  std::string ClaimedKey(size_t index) const;

 private:
  int current_ = -1;
};
