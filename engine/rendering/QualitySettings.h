#pragma once
// Quality levels of the current host: 0 (lowest) .. 5 (highest), 5 by default. Nothing is drawn
// differently headless; the level is kept so the game and tests can read what was chosen.
#include <string>
#include <string_view>

namespace engine {

class QualitySettings {
 public:
  /// Number of levels (0 .. LevelCount() - 1).
  static int LevelCount();
  /// Sets the level (out-of-range values are clamped); `applyExpensiveChanges` is recorded.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  static int GetQualityLevel();
  /// Whether the last SetQualityLevel asked for the expensive changes at once.
  static bool LastAppliedExpensiveChanges();
  /// Times the level was set on the current host.
  static int ChangeCount();
  /// Display name of a level ("Very Low" .. "Ultra"); empty when out of range.
  static std::string_view LevelName(int level);
  /// Names of all levels, lowest first.
  static const std::string_view* Names();
};

}  // namespace engine
