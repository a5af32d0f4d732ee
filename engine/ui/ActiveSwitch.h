#pragma once
// Shows or hides one node when a scene binding calls Show or Hide: what a button bound straight to an
// object's active flag does in an editor.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

class ActiveSwitch : public Component {
  ENGINE_COMPONENT(ActiveSwitch)
 public:
  Ref<Node> target;  ///< the node shown or hidden

  static void RegisterMethods(MethodTable& m);

  /// Activates `target`.
  void Show();
  /// Deactivates `target`.
  void Hide();
};

}  // namespace engine
