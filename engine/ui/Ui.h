#pragma once
// Interface services of the current host: the screen size the canvases cover, finding interface
// nodes by path, and clicking a control by its node path as a person would (tests, input scripts,
// the autoplayer).
#include <cstdint>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// Per-host interface settings and counters.
class UiSettings : public EngineSystem {
 public:
  explicit UiSettings(Engine&) {}
  int64_t layoutRebuilds = 0;   ///< forced layout rebuilds so far
};

struct Ui {
  /// Screen size in pixels: the host's screen (1920 x 1080 unless set; also without a running host).
  static Vec2 screenSize();
  static void SetScreenSize(Vec2 pixels);

  /// A node by path across the loaded scenes (active scene first), inactive nodes included: first a
  /// path from a root ("Canvas/Panel/Play"), else the first node whose path ends with it ("Panel/Play",
  /// "Play"), preferring one that is active in the tree.
  static Node* FindByPath(std::string_view path);
  /// Clicks the button, toggle or slider at `path` when a person could (see Selectable::Click);
  /// otherwise logs a warning with the reason and returns it.
  static ClickResult ClickByPath(std::string_view path);
  /// A finger goes down on the PointerTrigger at `path` (same rules and logging as a click).
  static ClickResult PointerDownByPath(std::string_view path);
  /// The finger lifts from the PointerTrigger at `path` (logged when it was not pressed).
  static ClickResult PointerUpByPath(std::string_view path);
  /// False when a disabled canvas, or an enabled group that lets touches through, is on or above the node.
  static bool Reachable(const Node& node);
};

}  // namespace engine
