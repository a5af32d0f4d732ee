#include "engine/Engine.h"

#include <algorithm>

#include "engine/EngineInternal.h"

namespace engine {
namespace {

const char* HookName(Hook h) {
  switch (h) {
    case Hook::FixedStep: return "OnFixedStep";
    case Hook::Frame: return "OnFrame";
    case Hook::LateFrame: return "OnLateFrame";
    case Hook::FocusChanged: return "OnFocusChanged";
    case Hook::Count: break;
  }
  return "?";
}

}  // namespace

// Lifecycle: where each component stands, and the per-hook lists that run it.
bool Engine::RunsBefore(const Component* a, const Component* b) {
  int oa = a->Type().executionOrder, ob = b->Type().executionOrder;
  return oa != ob ? oa < ob : a->serial_ < b->serial_;
}

std::vector<Ref<Component>> Engine::LiveInExecutionOrder(std::vector<Ref<Component>>& components) {
  std::vector<Ref<Component>> list = std::move(components);
  components.clear();
  // Sorted by the keys RunsBefore compares, read once each: a scene wakes thousands at a time.
  struct Entry {
    int order;
    uint64_t serial;
    Component* component;
  };
  std::vector<Entry> alive;
  alive.reserve(list.size());
  for (auto& r : list) {
    if (Component* c = r.Get()) alive.push_back({c->Type().executionOrder, c->serial_, c});
  }
  std::stable_sort(alive.begin(), alive.end(), [](const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.serial < b.serial;
  });
  list.clear();
  for (const Entry& e : alive) list.emplace_back(e.component);
  return list;
}

void Engine::WakeDeferred(std::vector<Ref<Component>>& components) {
  for (auto& ref : LiveInExecutionOrder(components)) {
    if (Component* c = ref.Get()) {
      c->deferred_ = false;
      Refresh(*c);
    }
  }
}

void Engine::ComponentAttached(Component& c) {
  c.host_ = this;
  c.serial_ = ++serial_;
  ++arrivals_;
  ListComponent(c);
  if (deferWake_ > 0) {
    c.deferred_ = true;
    deferred_.emplace_back(&c);
  } else {
    Refresh(c);
  }
}

// The single place where a component's lifecycle moves: created, enabled, disabled. Each state flag is
// set before its hook runs, so a hook that re-enters (deactivating the node it is on, enabling another
// popup) sees a consistent state and no hook runs twice.
void Engine::Refresh(Component& c) {
  if (c.deferred_) return;
  // A hook may destroy the component (or its node); after each one it goes on only while it lives.
  const ObjectId id = c.id();
  auto gone = [&] { return ObjectTable::Resolve(id) != &c; };
  auto active = [&] { return !c.destroying_ && c.node_->activeInHierarchy(); };
  if (active() && !c.created_) {
    c.created_ = true;
    Guard(c, "OnCreate", [&] { c.OnCreate(); });
    if (gone()) return;
  }
  bool live = active() && c.enabled_ && c.created_;
  if (live && !c.live_) {
    c.live_ = true;
    uint32_t mask = c.Type().hookMask;
    for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
      if (mask & (1u << h)) Register(c, static_cast<Hook>(h));
    }
    if (!c.started_ && !c.firstFramePending_) {
      c.firstFramePending_ = true;
      firstFramePending_.emplace_back(&c);
    }
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (gone()) return;
  } else if (!live && c.live_) {
    c.live_ = false;
    ForgetHooks(c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
    if (gone()) return;
  }
  if (c.routineCount_ > 0 && !active()) StopRoutines(c, {}, true);
}

void Engine::CollectComponents(Node& node, std::vector<Ref<Component>>& out) {
  for (auto& c : node.components_) out.emplace_back(c.get());
  for (auto& ch : node.children_) CollectComponents(*ch, out);
}

void Engine::RefreshTree(Node& node) {
  Ref<Node> keep(&node);  // taken first: the hooks may destroy the node
  std::vector<Ref<Component>> all;
  CollectComponents(node, all);
  for (auto& r : all) {
    if (Component* c = r.Get()) Refresh(*c);
  }
  if (keep) ForEachSystem([&](EngineSystem& s) {
      if (Node* n = keep.Get()) s.NodeActivationChanged(*n);
    });
}

void Engine::Register(Component& c, Hook hook) {
  HookList& list = hooks_[static_cast<int>(hook)];
  int& slot = c.hookSlot_[static_cast<int>(hook)];
  if (slot >= 0) return;
  slot = static_cast<int>(list.items.size());
  list.items.push_back(&c);
  list.dirty = true;
}

void Engine::Unregister(Component& c, Hook hook) {
  HookList& list = hooks_[static_cast<int>(hook)];
  int& slot = c.hookSlot_[static_cast<int>(hook)];
  if (slot < 0) return;
  if (static_cast<size_t>(slot) < list.items.size() && list.items[static_cast<size_t>(slot)] == &c) {
    list.items[static_cast<size_t>(slot)] = nullptr;
    ++list.holes;
  }
  slot = -1;
}

void Engine::ForgetHooks(Component& c) {
  for (int h = 0; h < static_cast<int>(Hook::Count); ++h) Unregister(c, static_cast<Hook>(h));
}

// Called only between passes: compacts holes and restores execution order when entries were added.
void Engine::SortHookList(HookList& list) {
  if (!list.dirty && list.holes == 0) return;
  auto& items = list.items;
  auto before = [](const Component* a, const Component* b) { return RunsBefore(a, b); };
  // Compact, keeping track of where the part that is already in order ends.
  size_t write = 0, sortedAfter = 0;
  for (size_t read = 0; read < items.size(); ++read) {
    if (!items[read]) continue;
    if (read < list.sorted) ++sortedAfter;
    items[write++] = items[read];
  }
  items.resize(write);
  // Only the entries added since the last sort are sorted; they are then merged into the rest, so
  // switching a few pooled effects on costs little even with thousands of components in the list.
  if (list.dirty && sortedAfter < items.size()) {
    auto mid = items.begin() + static_cast<long>(sortedAfter);
    std::stable_sort(mid, items.end(), before);
    std::inplace_merge(items.begin(), mid, items.end(), before);
  }
  list.dirty = false;
  list.holes = 0;
  list.sorted = items.size();
  const int h = static_cast<int>(&list - hooks_);
  for (size_t i = 0; i < items.size(); ++i) items[i]->hookSlot_[h] = static_cast<int>(i);
}

size_t Engine::HookListSize(Hook hook) const {
  const HookList& list = hooks_[static_cast<int>(hook)];
  return list.items.size() - list.holes;
}

void Engine::RunFirstFrames() {
  // Components woken by another's first frame get theirs in the same pass (bounded, in case two keep
  // creating each other).
  for (int round = 0; round < 16 && !firstFramePending_.empty(); ++round) {
    // Each batch runs in execution order, as every other hook does, whatever order it woke in.
    std::vector<Ref<Component>> batch = LiveInExecutionOrder(firstFramePending_);
    for (auto& r : batch) {
      Component* c = r.Get();
      if (!c) continue;
      c->firstFramePending_ = false;
      if (!c->live_ || c->started_) continue;
      c->started_ = true;
      Guard(*c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
    }
  }
}

void Engine::RunHook(Hook hook) {
  HookList& list = hooks_[static_cast<int>(hook)];
  SortHookList(list);
  const char* name = HookName(hook);
  // New entries are appended and wait for the next pass; removed ones leave a hole that is skipped.
  size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c || !c->started_) continue;
    switch (hook) {
      case Hook::FixedStep: Guard(*c, name, [c] { c->OnFixedStep(); }); break;
      case Hook::Frame: Guard(*c, name, [c] { c->OnFrame(); }); break;
      case Hook::LateFrame: Guard(*c, name, [c] { c->OnLateFrame(); }); break;
      default: break;
    }
  }
}

void Engine::SetFocus(bool focused) {
  auto& list = hooks_[static_cast<int>(Hook::FocusChanged)];
  SortHookList(list);
  size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = list.items[i]) Guard(*c, "OnFocusChanged", [&] { c->OnFocusChanged(focused); });
  }
}

}  // namespace engine
