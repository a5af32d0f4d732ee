#pragma once
// An icon of the minimap kit on an object (enemies, vehicles, mines). The game hides it when the
// object is dead; the minimap shows the items that are visible, at their ground-plane positions.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class MinimapItem : public Component {
  ENGINE_COMPONENT(MinimapItem)
 public:
  static void RegisterMethods(MethodTable& m);

  std::string icon;              ///< sprite name
  Color color = Color::White();
  float size = 1;                ///< icon scale
  bool rotateWithObject = false; ///< the icon turns with the object's heading

  /// Shown on the map: not hidden, and its node active and the component enabled.
  bool visible() const { return shown_ && isActiveAndEnabled(); }
  /// Hidden by the game (kept hidden until Show, whatever the node does).
  bool hidden() const { return !shown_; }
  void Hide() { shown_ = false; }
  void Show() { shown_ = true; }
  void SetVisible(bool value) { shown_ = value; }
  /// Position on the map: the node's world x and z, metres.
  Vec2 MapPosition() const;
  /// Heading of the icon, degrees about the up axis (0 unless rotateWithObject).
  float MapRotation() const;

  /// The items the minimap draws now, across the loaded scenes.
  static std::vector<MinimapItem*> Visible();

 private:
  bool shown_ = true;
};

}  // namespace engine
