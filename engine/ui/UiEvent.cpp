/*
 * Looks up a binding's target at call time and passes its method either the event's value or the
 * fixed argument.
 */
#include "engine/ui/UiEvent.h"

#include "engine/Log.h"

namespace engine {

void CallBinding(const UiBinding& binding, const MethodArg& value) {
  Node* target = binding.target.Get();
  if (!target) {
    Log::Error("The bound object of ", binding.method, " is missing; the call was skipped");
    return;
  }
  target->CallMethod(binding.method, binding.passValue ? value : binding.arg);
}

}  // namespace engine
