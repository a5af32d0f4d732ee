#pragma once
// An enemy of the first-person player kit, and the kit's damage component that enemies and props
// carry. The damage component holds the hit points; the hit that takes them to 0 or below kills,
// and a dead object creates its drop item (a pickup template, if one is set) where it stands, once.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

class KitDamage : public Component {
  ENGINE_COMPONENT(KitDamage)
 public:
  float hitPoints = 100;  ///< health left
  Ref<Node> dropItem;     ///< template created at the object's place when it dies; none: nothing drops

  /// Takes `amount` off the hit points; at 0 or below the object dies. Hits on a dead object do nothing.
  void ApplyDamage(float amount);
  bool dead() const { return dead_; }
  /// The copy of the drop item made at death; empty before, or when nothing dropped.
  Node* dropped() const { return dropped_.Get(); }

 private:
  bool dead_ = false;
  Ref<Node> dropped_;
};

/// Marks an enemy of the kit (its own AI, health on the node's KitDamage); the game finds a scene's
/// kit enemies by this component.
class KitEnemy : public Component {
  ENGINE_COMPONENT(KitEnemy)
};

}  // namespace engine
