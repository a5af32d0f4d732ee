#pragma once
// The player's visible body of the first-person kit: when it starts it makes its body copy from its
// template (a child marked with KitBodyClone) and tells the game's hooks.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

/// Marks the body copy.
class KitBodyClone : public Component {
  ENGINE_COMPONENT(KitBodyClone)
};

class KitBody : public Component {
  ENGINE_COMPONENT(KitBody)
 public:
  Ref<Node> bodyTemplate;  ///< the visible body; none: no copy is made

  void OnFirstFrame() override;
  /// The body copy, once made.
  Node* copy() const { return copy_.Get(); }

 private:
  Ref<Node> copy_;
};

}  // namespace engine
