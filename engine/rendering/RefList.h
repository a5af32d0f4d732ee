#pragma once
// A host system's list of registered components: each at most once, removed when it disables, walked
// through a snapshot so that components enabled or disabled by the walk itself do not disturb it.
#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace engine {

template <typename T>
class RefList {
 public:
  void Add(T& item) {
    for (const auto& r : items_) {
      if (r.Get() == &item) return;
    }
    items_.emplace_back(&item);
  }
  void Remove(T& item) {
    std::erase_if(items_, [&](const Ref<T>& r) { return r.Get() == &item || !r; });
  }
  /// Calls `f` on each item still alive and active and enabled, in the order they were added.
  template <typename F>
  void ForEach(F&& f) const {
    std::vector<Ref<T>> snapshot = items_;
    for (auto& r : snapshot) {
      if (T* item = r.Get(); item && item->isActiveAndEnabled()) f(*item);
    }
  }
  /// The live, active and enabled items.
  std::vector<T*> Live() const {
    std::vector<T*> out;
    for (const auto& r : items_) {
      if (T* item = r.Get(); item && item->isActiveAndEnabled()) out.push_back(item);
    }
    return out;
  }

 private:
  std::vector<Ref<T>> items_;
};

}  // namespace engine
