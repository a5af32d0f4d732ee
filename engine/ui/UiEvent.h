#pragma once
// An interface event (a click, a changed value): scene bindings that call a method by name on a node,
// then listeners added at run time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

/// Identifies a run-time listener for RemoveListener.
using ListenerId = uint64_t;

/// A method bound by name in a scene: called on every component of `target` that has it, with the
/// fixed argument, or with the event's value when `passValue` is set.
struct UiBinding {
  Ref<Node> target;
  std::string method;
  MethodArg arg;
  bool passValue = false;
};

/// Calls one binding; a target that is gone is a logged error.
void CallBinding(const UiBinding& binding, const MethodArg& value);

template <typename... Args>
class UiEvent {
  static_assert(sizeof...(Args) <= 1, "an interface event carries at most one value");

 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  /// A copied event (Instantiate) keeps its scene bindings and drops run-time listeners, whose
  /// captures belong to the original.
  UiEvent(const UiEvent& other) : bindings_(other.bindings_) {}
  UiEvent& operator=(const UiEvent& other) {
    bindings_ = other.bindings_;
    listeners_.clear();
    return *this;
  }

  ListenerId AddListener(Listener listener) {
    listeners_.push_back({++nextId_, std::make_shared<Listener>(std::move(listener))});
    return nextId_;
  }
  bool RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->id == id) {
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }
  /// Removes the run-time listeners; scene bindings stay.
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  /// Binds a method by name with a fixed argument (none by default).
  void AddBinding(Ref<Node> target, std::string method, MethodArg arg = {}) {
    bindings_.push_back({target, std::move(method), std::move(arg), false});
  }
  /// Binds a method by name that receives the event's value.
  void AddValueBinding(Ref<Node> target, std::string method)
    requires(sizeof...(Args) == 1 && (std::is_constructible_v<MethodArg, Args> && ...))
  {
    bindings_.push_back({target, std::move(method), {}, true});
  }
  void RemoveAllBindings() { bindings_.clear(); }
  const std::vector<UiBinding>& bindings() const { return bindings_; }

  /// Scene bindings first, then listeners, both as they stood when the call began: a listener added
  /// or removed during the call takes effect from the next one. Nothing of the event is touched once
  /// the calls begin, so a listener may destroy the event's owner.
  void Invoke(Args... args) const {
    const auto bindings = bindings_;
    std::vector<std::shared_ptr<Listener>> listeners;
    listeners.reserve(listeners_.size());
    for (const auto& l : listeners_) listeners.push_back(l.fn);
    const MethodArg value = ToArg(args...);
    for (const auto& b : bindings) CallBinding(b, value);
    for (const auto& l : listeners) (*l)(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> fn;
  };
  static MethodArg ToArg() { return {}; }
  template <typename A>
  static MethodArg ToArg(const A& a) {
    if constexpr (std::is_constructible_v<MethodArg, A>) {
      return MethodArg(a);
    } else {
      return {};
    }
  }

  std::vector<UiBinding> bindings_;
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 0;
};

}  // namespace engine
