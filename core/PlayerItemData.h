#pragma once
// One entry of the record's gun and outfit lists.
#include <cstdint>
#include <string>

struct PlayerItemData {
  int32_t ID = 0;            ///< item id
  std::string itemName;      ///< name shown in the armory and gun menus
  int32_t UnlockPrice = 0;   ///< price in gold
  bool isLocked = false;     ///< the item is still locked
  bool isSelected = false;   ///< the selected item of its list

  bool operator==(const PlayerItemData&) const = default;
};
