#pragma once
// Where the player record keeps a mode's progress: the mode's last unlocked level, its selected level
// and the count its level selection clamps the selection to.
#include <cstdint>

#include "core/MConstants.h"
#include "core/PlayerDataSerializeable.h"

struct ModeProgress {
  int32_t* lastUnlocked = nullptr;  ///< null for a mode without a level list of its own
  int32_t* selected = nullptr;
  int32_t levels = 0;               ///< the level selection's clamp bound
};

/// The progress fields of `mode` in `record`: the campaign, the savanna, the desert, the flying, the
/// underwater and the expert modes have them; survival and the dinosaur cards have none.
inline ModeProgress ProgressOf(PlayerDataSerializeable& r, MConstants::GAME_MODES mode) {
  using Mode = MConstants::GAME_MODES;
  switch (mode) {
    case Mode::MODE1: return {&r.LastUnlockedLevel_Mode1, &r.currentSelectLevel, MConstants::MAX_LEVELS};
    case Mode::MODE3_Savanna: return {&r.LastUnlockedLevel_Mode3, &r.currentSelectLevel_Mode3, MConstants::MAX_LEVELS};
    case Mode::MODE2_Yelling: return {&r.LastUnlockedLevel_Mode2, &r.currentSelectLevel_Mode2, MConstants::MAX_LEVELS};
    case Mode::MODE4_FLYING:
      return {&r.LastUnlockedLevel_FlyingMode, &r.currentSelectLevel_FlyingMode, MConstants::MAX_LEVELS_FlyingMode};
    case Mode::MODE5_UNDERWATER:
      return {&r.LastUnlockedLevel_UnderWaterMode, &r.currentSelectLevel_UnderWaterMode,
              MConstants::MAX_LEVELS_UnderwaterMode};
    case Mode::EXPERT_MODE:
      return {&r.LastUnlockedLevel_ExpertMode, &r.currentSelectLevel_ExpertMode, MConstants::MAX_LEVELS};
    default: return {};
  }
}
