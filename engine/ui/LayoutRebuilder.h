#pragma once
// Layout groups are placed by content headless, so a forced rebuild has nothing to do; it is counted
// so tests can see the game asked for one.
#include <cstdint>

namespace engine {

class UiRect;

struct LayoutRebuilder {
  /// Rebuilds the layout under `rect` at once (counted; nothing to recompute).
  static void ForceRebuildLayoutImmediate(UiRect* rect);
  /// Asks for a rebuild at the end of the frame (counted like an immediate one).
  static void MarkLayoutForRebuild(UiRect* rect);
  /// Rebuilds asked for on the current host.
  static int64_t rebuildCount();
};

}  // namespace engine
