#pragma once
// The scene wave sequencer: it releases a scene's prepared enemy groups one at a time. Each group is
// an inactive object holding its enemies; 2 s after the previous group (or the start) the HUD's wave
// line announces it and the group is switched on, the line clears 2 s later, and the sequencer waits
// until the group's enemies have been killed. It never ends the level: the HUD's kill target does.
// One run goes through the groups; a later request to start it again only changes the announcement.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class SpawnerCtrl : public engine::Component {
  ENGINE_COMPONENT(SpawnerCtrl)
 public:
  /// Seconds before each group, and from its announcement to the cleared line.
  static constexpr float kGroupDelay = 2.0f;
  static constexpr float kAnnounceSeconds = 2.0f;

  /// The scene's sequencer; set on its first frame.
  static inline engine::Ref<SpawnerCtrl> instance;

  std::vector<engine::Ref<engine::Node>> Waves;  ///< the enemy groups, inactive until their turn
  int32_t EnemiesInWave = 1;                     ///< kills that end a group
  int32_t Count = 0;                             ///< kills in the current group, raised by the enemies
  std::string EnemyText = "Enemy Wave is Coming";  ///< the announcement

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;

  /// The group sequence; a second start while one runs does nothing.
  engine::Routine SpawnWave();
  /// The group being fought (0-based); Waves.size() once every group has been released and beaten.
  int groupIndex() const { return group_; }
  bool running() const { return running_; }

 private:
  bool running_ = false;
  int group_ = 0;
};

/// Replaces the sequencer's announcement 1 s after the scene starts.
class OnwavetextShow : public engine::Component {
  ENGINE_COMPONENT(OnwavetextShow)
 public:
  static constexpr float kDelay = 1.0f;

  std::string WaveOnAlerText;  ///< the announcement to use instead

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  /// The new announcement on the sequencer and the HUD's wave line.
  void TextChange();
};
