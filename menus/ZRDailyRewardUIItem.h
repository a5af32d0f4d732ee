#pragma once
// One day card of the seven-day daily reward: its day, its gold (or item) and whether it is ready,
// waiting or claimed.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Label;
}  // namespace engine
class ZrDailyRewardManager;

/// What a day card grants besides its gold.
enum class DAILY_REWARD_TYPE : int32_t { GOLD = 0, MEGA_REWARD = 1, SHIRT = 2, PANT = 3 };

class ZRDailyRewardUIItem : public engine::Component {
  ENGINE_COMPONENT(ZRDailyRewardUIItem)
 public:
  /// Sprites of `Icon`, by state.
  static constexpr int kReadySprite = 0, kWaitingSprite = 1, kClaimedSprite = 2;

  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Label> rewardText;
  engine::Ref<engine::Label> dayText;
  std::vector<engine::SpriteRef> buttonSprites;  ///< 0 ready, 1 waiting, 2 claimed
  engine::Ref<engine::Node> claimed;             ///< shown once the day was claimed
  engine::Ref<engine::Node> notClaimed;          ///< shown until then
  float RewardValue = 0;                         ///< gold of the plain claim
  float Reward2xValue = 0;                       ///< gold of the video claim
  int32_t dayNumber = 1;
  DAILY_REWARD_TYPE itemRewardType = DAILY_REWARD_TYPE::GOLD;
  int32_t CharacterID = 0;                       ///< index of the item in its record list
  engine::Ref<engine::Node> rewardBtnTranform;   ///< where the coin effect starts
  engine::Ref<ZrDailyRewardManager> zrDailyRewardManager;

  static void RegisterMethods(engine::MethodTable& m);

  /// Shows the day and its state; a ready, unclaimed day becomes the manager's `selectedItem`.
  void SetData();
};
