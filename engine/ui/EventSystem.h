#pragma once
// The node that routes touches to the interface; it remembers the control last clicked.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Node;

class EventSystem : public Component {
  ENGINE_COMPONENT(EventSystem)
 public:
  /// The event system enabled last that is still enabled, or nullptr.
  static EventSystem* current();

  bool sendNavigationEvents = true;  ///< kept for scenes; there is no keyboard navigation headless

  /// The selected node (the control clicked last), or nullptr.
  Node* selected() const { return selected_.Get(); }
  void SetSelected(Node* node) { selected_ = node; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Node> selected_;
};

}  // namespace engine
