#pragma once
// A push button: a click runs its scene bindings, then its run-time listeners.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
  ENGINE_COMPONENT(Button)
 public:
  /// Runs on every click (onClick.Invoke() runs it without the checks a person's click makes).
  UiEvent<> onClick;

  /// Binds `method` of the components of `target`, called with `arg` on each click.
  void AddBinding(Ref<Node> target, std::string method, MethodArg arg = {}) {
    onClick.AddBinding(target, std::move(method), std::move(arg));
  }

 protected:
  void Press() override { onClick.Invoke(); }
};

}  // namespace engine
