#pragma once
// One default entry of the defaults component's environment list (set in the scene).
#include <cstdint>

struct PlayerEnvironmentDefaultData {
  int32_t ID = 0;           ///< 1-based environment id
  int32_t UnlockPrice = 0;  ///< price in gold
  bool isLocked = false;    ///< the environment starts locked
};
