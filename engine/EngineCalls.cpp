#include "engine/Engine.h"

#include <algorithm>

#include "engine/EngineInternal.h"

namespace engine {
namespace {

bool CallLess(double dueA, uint64_t serialA, double dueB, uint64_t serialB) {
  return dueA != dueB ? dueA < dueB : serialA < serialB;
}

struct LaterFirst {
  template <typename T>
  bool operator()(const T& a, const T& b) const {
    return CallLess(b.due, b.serial, a.due, a.serial);
  }
};

}  // namespace

// Delayed calls (a min-heap on due time, then order of scheduling).
void Engine::CallLater(Component& owner, std::string_view method, double first, double period) {
  DelayedCall call{clock_.time + std::max(0.0, first), ++callSerial_, Ref<Component>(&owner), std::string(method),
                   period};
  calls_.push_back(std::move(call));
  std::push_heap(calls_.begin(), calls_.end(), LaterFirst{});
  ++owner.pendingCalls_;
}

void Engine::CancelCalls(Component& owner, std::string_view method) {
  if (owner.pendingCalls_ == 0) return;
  size_t before = calls_.size();
  std::erase_if(calls_, [&](const DelayedCall& c) {
    return c.target.Get() == &owner && (method.empty() || c.method == method);
  });
  owner.pendingCalls_ -= static_cast<int>(before - calls_.size());
  std::make_heap(calls_.begin(), calls_.end(), LaterFirst{});
}

bool Engine::HasPendingCall(const Component& owner, std::string_view method) const {
  if (owner.pendingCalls_ == 0) return false;
  if (method.empty()) return true;
  for (const auto& c : calls_) {
    if (c.target.Get() == &owner && c.method == method) return true;
  }
  return false;
}

size_t Engine::PendingCallCount() const { return calls_.size(); }

void Engine::RunDelayedCalls() {
  // Calls scheduled while this pass runs wait for the next frame, so a zero delay never runs inline
  // and a call that schedules itself cannot loop within one frame.
  const uint64_t limit = callSerial_;
  while (!calls_.empty()) {
    const DelayedCall& top = calls_.front();
    if (top.due > clock_.time || top.serial > limit) break;
    std::pop_heap(calls_.begin(), calls_.end(), LaterFirst{});
    DelayedCall call = std::move(calls_.back());
    calls_.pop_back();
    Component* c = call.target.Get();
    if (!c) continue;  // died with its node
    --c->pendingCalls_;
    if (c->destroying_) continue;
    if (call.period > 0) {
      DelayedCall next{call.due + call.period, ++callSerial_, call.target, call.method, call.period};
      calls_.push_back(std::move(next));
      std::push_heap(calls_.begin(), calls_.end(), LaterFirst{});
      ++c->pendingCalls_;
    }
    Guard(*c, "delayed call", [&] { c->Invoke(call.method); });
  }
}

}  // namespace engine
