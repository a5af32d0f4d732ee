#include "engine/Engine.h"

#include <algorithm>

#include "engine/EngineInternal.h"

namespace engine {

// Look-ups by type. A list holds every component of its type across the loaded scenes in tree order:
// the active scene, then the persistent one; each depth first in hierarchy order, a node's own
// components in their order before those of its children. A level makes and destroys objects all the
// time, so rather than walk the trees again after each change, every change puts the lists right
// where it happens: a component attached or going, a subtree moved. Activation does not change them.
bool Engine::ListsScene(const Scene* scene) const {
  return scene && (scene == active_.get() || scene == persistent_.get());
}

bool Engine::InTreeBefore(const Node& a, const Node& b) const {
  if (a.scene_ != b.scene_) return a.scene_ == active_.get();
  auto depth = [](const Node* n) {
    int d = 0;
    for (; n->parent_; n = n->parent_) ++d;
    return d;
  };
  const int da = depth(&a), db = depth(&b);
  const Node* x = &a;
  const Node* y = &b;
  for (int d = da; d > db; --d) x = x->parent_;
  for (int d = db; d > da; --d) y = y->parent_;
  if (x == y) return da < db;  // one holds the other: the holder comes first
  while (x->parent_ != y->parent_) {
    x = x->parent_;
    y = y->parent_;
  }
  for (const auto& sibling : x->parent_ ? x->parent_->children_ : x->scene_->roots_) {
    if (sibling.get() == x) return true;
    if (sibling.get() == y) return false;
  }
  return false;
}

Engine::TypeList& Engine::MakeTypeList(size_t slot, void* (*cast)(Component&)) {
  if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
  typeLists_[slot] = std::make_unique<TypeList>();
  TypeList& list = *typeLists_[slot];
  list.cast = cast;
  std::vector<Component*> found;
  for (Scene* s : LoadedScenes()) {
    for (const auto& r : s->roots_) MatchesIn(*r, cast, found);
  }
  for (Component* c : found) {
    list.matches.push_back({c, cast(*c)});
    ++c->listedIn_;
  }
  keptLists_.push_back(&list);
  return list;
}

void Engine::ListComponent(Component& c) {
  if (c.destroying_ || !ListsScene(c.node_->scene_)) return;
  const Node& node = *c.node_;
  for (TypeList* list : keptLists_) {
    void* match = list->cast(c);
    if (!match) continue;
    // The newest of its node's components: after all that is on its node or before it.
    auto& matches = list->matches;
    auto at = std::partition_point(matches.begin(), matches.end(), [&](const TypeMatch& m) {
      return m.component->node_ == &node || InTreeBefore(*m.component->node_, node);
    });
    matches.insert(at, {&c, match});
    ++c.listedIn_;
  }
}

void Engine::Unlist(Component& c) {
  for (size_t i = 0; c.listedIn_ > 0 && i < keptLists_.size(); ++i) {
    auto& matches = keptLists_[i]->matches;
    auto it = std::find_if(matches.begin(), matches.end(), [&](const TypeMatch& m) { return m.component == &c; });
    if (it == matches.end()) continue;
    matches.erase(it);
    --c.listedIn_;
  }
}

void Engine::NodeMoved(Node& node, const Scene* from) {
  ++arrivals_;
  const bool was = ListsScene(from);
  const bool is = ListsScene(node.scene_);
  if (!was && !is) return;
  auto inSubtree = [&](const TypeMatch& m) { return m.component->node_ == &node || m.component->node_->IsChildOf(node); };
  auto place = [&](std::vector<TypeMatch>& matches) {
    return std::partition_point(matches.begin(), matches.end(),
                                [&](const TypeMatch& m) { return InTreeBefore(*m.component->node_, node); });
  };
  if (was) {
    // Nothing below it listed: nothing there is of a listed type, wherever it went.
    bool listed = false;
    std::vector<const Node*> stack{&node};
    while (!listed && !stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      for (const auto& c : n->components_) listed = listed || c->listedIn_ > 0;
      for (const auto& ch : n->children_) stack.push_back(ch.get());
    }
    if (!listed) return;
    // The subtree's matches sit together in each list: they move as one block, in the same order.
    for (TypeList* list : keptLists_) {
      auto& matches = list->matches;
      auto first = std::find_if(matches.begin(), matches.end(), inSubtree);
      if (first == matches.end()) continue;
      auto last = std::find_if_not(first, matches.end(), inSubtree);
      std::vector<TypeMatch> block(first, last);
      matches.erase(first, last);
      if (is) {
        matches.insert(place(matches), block.begin(), block.end());
      } else {
        for (const TypeMatch& m : block) --m.component->listedIn_;
      }
    }
    return;
  }
  // Brought into a loaded scene from one that is not listed.
  std::vector<Component*> found;
  for (TypeList* list : keptLists_) {
    found.clear();
    MatchesIn(node, list->cast, found);
    if (found.empty()) continue;
    std::vector<TypeMatch> block;
    for (Component* c : found) {
      block.push_back({c, list->cast(*c)});
      ++c->listedIn_;
    }
    list->matches.insert(place(list->matches), block.begin(), block.end());
  }
}

void Engine::MatchesIn(Node& node, void* (*cast)(Component&), std::vector<Component*>& out) {
  for (const auto& c : node.components_) {
    if (!c->destroying_ && cast(*c)) out.push_back(c.get());
  }
  for (const auto& ch : node.children_) MatchesIn(*ch, cast, out);
}

}  // namespace engine
