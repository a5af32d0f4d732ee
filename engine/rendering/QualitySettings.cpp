/*
 * Stores the chosen quality level in a system belonging to the current engine, which each getter
 * and setter fetches anew, so switching engines switches the values read. The level names and
 * their number are constants shared by all engines.
 */
#include "engine/rendering/QualitySettings.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr int kLevels = 6;
constexpr std::string_view kNames[kLevels] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};

// Kept per host so every host (and every test) starts at the default level.
class QualityState : public EngineSystem {
 public:
  explicit QualityState(Engine&) {}
  int level = kLevels - 1;
  bool lastExpensive = true;
  int changes = 0;
};

QualityState& State() { return Engine::Current().System<QualityState>(); }

}  // namespace

int QualitySettings::LevelCount() { return kLevels; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  QualityState& s = State();
  // Keeps the stored level a valid index into kNames: 9 becomes 5 and -1 becomes 0, each with a
  // warning.
  int clamped = std::clamp(level, 0, kLevels - 1);
  if (clamped != level) Log::Warning("Quality level ", level, " is out of range; using ", clamped);
  s.level = clamped;
  s.lastExpensive = applyExpensiveChanges;
  // Counts calls, so setting the same level again also adds one.
  ++s.changes;
}

int QualitySettings::GetQualityLevel() { return State().level; }
bool QualitySettings::LastAppliedExpensiveChanges() { return State().lastExpensive; }
int QualitySettings::ChangeCount() { return State().changes; }

std::string_view QualitySettings::LevelName(int level) {
  return level >= 0 && level < kLevels ? kNames[level] : std::string_view{};
}

const std::string_view* QualitySettings::Names() { return kNames; }

}  // namespace engine
