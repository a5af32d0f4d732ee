#pragma once
// One bottle board of the level-end menu. Only the part the level-end menu reaches is here: the
// board's root, which the menu shows or hides, and the level's gold, which the menu writes. The
// board's sweep, video and payment come with the bottle boards themselves.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class ZrGoRewardHandler : public engine::Component {
  ENGINE_COMPONENT(ZrGoRewardHandler)
 public:
  engine::Ref<engine::Node> parentObject;  ///< the board's root, shown or hidden by the level-end menu
  int32_t levelReward = 0;                 ///< the level's gold, written by the level-end menu

  /// `levelReward` = the value.
  void SetEarnedCoins(int32_t earnedCoins) { levelReward = earnedCoins; }
};
