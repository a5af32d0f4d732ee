#include "engine/Engine.h"

#include <algorithm>

#include "engine/EngineInternal.h"

namespace engine {

// Destroying.
void Engine::Destroy(Node* node, float delay) {
  if (!node) return;
  destroys_.push_back({clock_.time + std::max(0.0f, delay), node->id(), true});
}

void Engine::Destroy(Component* component, float delay) {
  if (!component) return;
  destroys_.push_back({clock_.time + std::max(0.0f, delay), component->id(), false});
}

void Engine::ProcessDestroys() {
  for (int round = 0; round < 8 && !destroys_.empty(); ++round) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroys_) (d.due <= clock_.time ? due : later).push_back(d);
    destroys_ = std::move(later);
    if (due.empty()) break;
    for (auto& d : due) {
      Object* o = ObjectTable::Resolve(d.target);
      if (!o) continue;
      if (d.isNode) {
        DestroyNow(static_cast<Node*>(o));
      } else {
        DestroyNow(static_cast<Component*>(o));
      }
    }
  }
}

// Marks the nodes of a tree as going and lists, in tree order, their components not yet going.
void Engine::CollectDoomed(Node& node, std::vector<Ref<Component>>& out) {
  node.destroying_ = true;
  for (auto& c : node.components_) {
    if (!c->destroying_) out.emplace_back(c.get());
  }
  for (auto& ch : node.children_) CollectDoomed(*ch, out);
}

void Engine::DestroyTreeHooks(Node& node) {
  // The hooks that run here may add components to the tree or move running nodes into it. Each round
  // takes what arrived during the last, so all that goes with the tree has OnDisable and OnDestroy and
  // ends its routines. A tree that keeps growing is cut off after a few rounds; what is still left
  // ends its routines as it is freed.
  Ref<Node> keep(&node);
  for (int round = 0; round < 8; ++round) {
    Node* root = keep.Get();
    if (!root) return;
    const uint64_t arrivedBefore = arrivals_;
    std::vector<Ref<Component>> doomed;
    CollectDoomed(*root, doomed);
    if (doomed.empty()) return;
    for (auto& r : doomed) {
      if (Component* c = r.Get()) {
        c->destroying_ = true;
        Unlist(*c);
      }
    }
    for (auto& r : doomed) {
      if (Component* c = r.Get()) Refresh(*c);
    }
    for (auto& r : doomed) {
      Component* c = r.Get();
      if (!c) continue;
      StopRoutines(*c, {}, true);
      if (c->created_) {
        c->created_ = false;
        Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
      }
    }
    // Nothing attached or moved anywhere meanwhile: nothing can have arrived, and another walk of a
    // large tree would find nothing.
    if (arrivals_ == arrivedBefore) return;
  }
}

void Engine::DestroyNow(Node* node) {
  if (!node || node->destroying_) return;
  Ref<Node> keep(node);
  DestroyTreeHooks(*node);
  node = keep.Get();
  if (!node) return;
  auto& list = node->parent_ ? node->parent_->children_ : node->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == node; });
  if (it == list.end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  list.erase(it);
  owned.reset();
}

void Engine::DestroyNow(Component* component) {
  if (!component || component->destroying_) return;
  Ref<Component> keep(component);
  component->destroying_ = true;
  Unlist(*component);
  Refresh(*component);
  if (!keep) return;
  StopRoutines(*component, {}, true);
  if (component->created_) {
    component->created_ = false;
    Guard(*component, "OnDestroy", [component] { component->OnDestroy(); });
  }
  if (!keep) return;
  auto& list = component->node_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
  if (it == list.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  ++component->node_->componentsVersion_;
  owned.reset();
}

void Destroy(Node* node, float delay) { Engine::Current().Destroy(node, delay); }
void Destroy(Component* component, float delay) { Engine::Current().Destroy(component, delay); }

}  // namespace engine
