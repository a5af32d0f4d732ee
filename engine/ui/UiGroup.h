#pragma once
// A group over a subtree of the interface: fades it and switches its controls' interaction off.
#include "engine/Component.h"

namespace engine {

class Node;

class UiGroup : public Component {
  ENGINE_COMPONENT(UiGroup)
 public:
  float alpha = 1;              ///< 0..1, multiplied down the tree
  bool interactable = true;     ///< false: no control below can be used
  bool blocksRaycasts = true;   ///< false: touches pass through everything below
  bool ignoreParentGroups = false;

  /// Alpha of a node's subtree: the product of the enabled groups on it and above it, each clamped to 0..1.
  static float EffectiveAlpha(const Node& node);
  /// False when an enabled group on the node or above it is not interactable.
  static bool AllowsInteraction(const Node& node);
  /// False when an enabled group on the node or above it lets touches through.
  static bool BlocksRaycasts(const Node& node);
};

}  // namespace engine
