#pragma once
// A host system's list of registered components: each at most once, removed when it disables, walked
// through a snapshot so that components enabled or disabled by the walk itself do not disturb it.
// Adding and removing cost the same however long the list is (a crowd turns thousands of effects on
// and off); the items keep the order they were added in.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"

namespace engine {

template <typename T>
class RefList {
 public:
  void Add(T& item) {
    const uint64_t key = Key(item);
    if (index_.count(key)) return;
    index_.emplace(key, items_.size());
    items_.emplace_back(&item);
  }
  void Remove(T& item) {
    auto it = index_.find(Key(item));
    if (it == index_.end()) return;
    items_[it->second].Reset();
    index_.erase(it);
    // Gaps (and items destroyed without leaving) are swept once they make up half of the list.
    if (++gaps_ * 2 > items_.size()) Compact();
  }
  bool Contains(const T& item) const { return index_.count(Key(item)) != 0; }
  /// Calls `f` on each item still alive and active and enabled, in the order they were added.
  template <typename F>
  void ForEach(F&& f) const {
    // The snapshot's room is kept from one walk to the next, so a frame's walks allocate nothing; a
    // walk started from inside another takes one of its own.
    std::vector<Ref<T>> own;
    std::vector<Ref<T>>& snapshot = walking_ > 0 ? own : snapshot_;
    snapshot.assign(items_.begin(), items_.end());
    struct Walk {
      int& depth;
      explicit Walk(int& d) : depth(d) { ++depth; }
      ~Walk() { --depth; }
    } walk(walking_);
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
  static uint64_t Key(const T& item) {
    const ObjectId id = static_cast<const Object&>(item).id();
    return (uint64_t{id.index} << 32) | id.generation;
  }
  void Compact() {
    std::vector<Ref<T>> kept;
    kept.reserve(index_.size());
    index_.clear();
    for (const auto& r : items_) {
      if (T* item = r.Get()) {
        index_.emplace(Key(*item), kept.size());
        kept.emplace_back(item);  // from the item itself: a copy of a handle made while a tree is copied would be remapped
      }
    }
    items_ = std::move(kept);
    gaps_ = 0;
  }

  std::vector<Ref<T>> items_;
  std::unordered_map<uint64_t, size_t> index_;  // item -> its place in items_
  size_t gaps_ = 0;
  mutable std::vector<Ref<T>> snapshot_;
  mutable int walking_ = 0;
};

}  // namespace engine
