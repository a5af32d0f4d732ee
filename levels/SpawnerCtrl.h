#pragma once
// The scene wave sequencer that releases prepared enemy groups one at a time. Only its kill counter
// exists so far; the group sequence comes with the sequencer feature.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

class SpawnerCtrl : public engine::Component {
  ENGINE_COMPONENT(SpawnerCtrl)
 public:
  /// The scene's sequencer; set on its first frame.
  static inline engine::Ref<SpawnerCtrl> instance;

  int32_t Count = 0;  ///< kills in the current group, raised by the enemies

  void OnFirstFrame() override { instance = this; }
};
