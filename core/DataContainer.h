#pragma once
// One default item of the defaults component's gun and outfit lists (set in the scene).
#include <cstdint>
#include <string>

struct DataContainer {
  int32_t ID = 0;           ///< item id
  std::string Name;         ///< name copied into the record's `itemName`
  int32_t UnlockPrice = 0;  ///< price in gold
  bool isLocked = false;    ///< the item starts locked
  bool isSelected = false;  ///< the item starts selected
};
