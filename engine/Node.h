#pragma once
// A node in a scene: name, tag, layer, active flag, transform, components and ordered children.
// The scene owns its root nodes; each node owns its children and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Scene;
class Engine;

class Node : public Object {
 public:
  static constexpr std::string_view StaticTypeName = "Node";
  std::string_view TypeName() const override { return StaticTypeName; }

  explicit Node(std::string name = "Node");
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  ///< 0-31
  Transform transform{*this};

  bool activeSelf() const { return activeSelf_; }
  /// Active itself, all its parents active, and its scene running.
  bool activeInHierarchy() const;
  /// Activation runs OnCreate/OnEnable (or OnDisable) synchronously for the affected subtree.
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Node* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  /// Moves under `newParent` (nullptr: a root of the same scene); keeps the world pose unless told otherwise.
  void SetParent(Node* newParent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Node* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  /// Index among the parent's children (or the scene's roots).
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  /// Finds a descendant by a path of names separated by '/' ("Panel/Button").
  Node* Find(std::string_view path) const;
  /// Finds the first descendant (depth first, inactive included) with this name.
  Node* FindDeep(std::string_view childName) const;
  /// "Root/Child/Grandchild".
  std::string Path() const;
  bool IsChildOf(const Node& ancestor) const;
  Node& root();

  /// Adds a component; OnCreate/OnEnable run now when the node is active (deferred during scene builds).
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  /// Adds an already-built component (used when copying trees).
  Component* Attach(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
  }
  /// Calls `f` on each component of type T until it returns true; true when one did.
  template <typename T, typename F>
  bool AnyComponent(F&& f) const {
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = ComponentCast<T>(c.get()); t && f(*t)) return true;
    }
    return false;
  }
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    // Every node above the first one active in the tree is active too.
    for (const Node* n = includeInactive ? this : FirstActiveUpward(); n; n = n->parent_) {
      if (auto* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    return FindInSubtree<T>(includeInactive);
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    CollectInSubtree(out, includeInactive);
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  size_t componentCount() const { return components_.size(); }
  /// Moves whenever a component is attached to this node or removed from it.
  uint64_t componentsVersion() const { return componentsVersion_; }
  Component* component(size_t index) const { return index < components_.size() ? components_[index].get() : nullptr; }

  /// Calls a registered method by name on every component of this node that has it.
  /// Returns the number of receivers; none is a logged error unless `quietIfNone`.
  int CallMethod(std::string_view method, const MethodArg& arg = {}, bool quietIfNone = false);

 private:
  friend class Engine;
  friend class Scene;
  Node(std::string name, ObjectId reserved);

  /// This node or the nearest one above it that is active in the tree; nullptr when none is.
  const Node* FirstActiveUpward() const;
  // Below a node known to be active in the tree, a child is active in it exactly when it is active
  // itself: the walks test that rather than the whole chain up at every node.
  template <typename T>
  T* FindInSubtree(bool includeInactive) const {
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : children_) {
      if (!includeInactive && !ch->activeSelf_) continue;
      if (auto* t = ch->template FindInSubtree<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void CollectInSubtree(std::vector<T*>& out, bool includeInactive) const {
    GetComponents(out);
    for (const auto& ch : children_) {
      if (includeInactive || ch->activeSelf_) ch->CollectInSubtree(out, includeInactive);
    }
  }

  bool activeSelf_ = true;
  bool destroying_ = false;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsVersion_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
  return node_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return node_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return node_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
