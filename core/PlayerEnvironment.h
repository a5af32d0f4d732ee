#pragma once
// One entry of the record's hunting-environment list.
#include <cstdint>

struct PlayerEnvironment {
  int32_t ID = 0;           ///< 1-based environment id
  int32_t UnlockPrice = 0;  ///< price in gold
  bool isLocked = false;    ///< the environment is still locked

  bool operator==(const PlayerEnvironment&) const = default;
};
