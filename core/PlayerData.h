#pragma once
// The defaults of a new player record, set in the scene on the player-data holder's
// `defaultPlayerDataObject`: starting gold and cash, the level count and the item and environment lists.
#include <cstdint>
#include <vector>

#include "core/DataContainer.h"
#include "core/PlayerEnvironmentDefaultData.h"
#include "engine/Component.h"

class PlayerData : public engine::Component {
  ENGINE_COMPONENT(PlayerData)
 public:
  int32_t PlayerGold = 100;          ///< starting gold
  int32_t PlayerCash = 100;          ///< starting second currency
  int32_t CurrentPlayerLevel = 1;    ///< starting player level (not copied into the record)
  int32_t CurrentMode = 1;           ///< starting mode (not copied into the record)
  int32_t TotalLevels = 20;          ///< entries of the record's `StarsList`
  std::vector<DataContainer> gunsItemData;    ///< guns, in list order
  std::vector<DataContainer> topItemData;     ///< tops
  std::vector<DataContainer> bottomItemData;  ///< bottoms
  std::vector<DataContainer> hatItemData;     ///< hats
  std::vector<PlayerEnvironmentDefaultData> envioronmentList;  ///< hunting environments, by id
};
