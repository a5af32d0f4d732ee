/*
 * Implements the scene tree's node operations: activation, reparenting, sibling order, lookup by
 * name and calling component methods by name. Ownership sits in unique_ptr lists, either a
 * parent's children or the scene's roots, so moving a node means taking its pointer out of one
 * list and putting it in another. The parent and scene back-pointers are raw and must be kept in
 * step with those lists. Structural changes are made here first and then reported to the scene's
 * engine, which refreshes activation only while the scene is running.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

Node::Node(std::string n) : name(std::move(n)) {}
Node::Node(std::string n, ObjectId reserved) : Object(reserved), name(std::move(n)) {}

Node::~Node() {
  components_.clear();
  children_.clear();
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->activeSelf_) return false;
  }
  return scene_ && scene_->running();
}

// Each inactive node found on the way up overwrites the answer with its parent, so the highest
// inactive one decides. With active A above inactive B above active C, starting at C gives A; an
// inactive root gives nullptr.
const Node* Node::FirstActiveUpward() const {
  if (!scene_ || !scene_->running()) return nullptr;
  // The nodes from this one up to the highest inactive one are out of the tree; those above are in it.
  const Node* first = this;
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->activeSelf_) first = n->parent_;
  }
  return first;
}

void Node::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (scene_ && scene_->running()) scene_->engine().RefreshTree(*this);
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf does not count the node itself, hence the separate test. A cycle would leave the
  // subtree owning itself, unreachable from the scene's roots.
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Error("Cannot make ", name, " a child of its own descendant ", newParent->name);
    return;
  }
  Scene* const fromScene = scene_;
  // The world pose is read while the old parent is still linked.
  Vec3 worldPos = transform.position();
  Quat worldRot = transform.rotation();
  Vec3 worldScale = transform.lossyScale();

  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  std::unique_ptr<Node> self = std::move(*it);
  from.erase(it);

  Scene* target = newParent ? newParent->scene_ : scene_;
  auto& to = newParent ? newParent->children_ : target->roots_;
  parent_ = newParent;
  if (target != scene_) {
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      n->scene_ = target;
      for (auto& c : n->children_) stack.push_back(c.get());
    }
  }
  to.push_back(std::move(self));
  // By now scene_ is already the new scene, so the old one is passed along.
  scene_->engine().NodeMoved(*this, fromScene);
  transform.ParentChanged();

  if (worldPositionStays) {
    transform.SetPosition(worldPos);
    transform.SetRotation(worldRot);
    Vec3 parentScale = newParent ? newParent->transform.lossyScale() : Vec3::One();
    // World scale 2 under a parent scaled 4 becomes local 0.5; a zero parent scale keeps the world
    // value instead of dividing by zero.
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    transform.SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                             div(worldScale.z, parentScale.z)});
  }
  if (scene_ && scene_->running()) scene_->engine().RefreshTree(*this);
}

int Node::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int current = siblingIndex();
  if (current < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == current) return;
  std::unique_ptr<Node> self = std::move(list[current]);
  list.erase(list.begin() + current);
  // The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B,
  // C, A, D.
  list.insert(list.begin() + index, std::move(self));
  scene_->engine().NodeMoved(*this, scene_);
}

Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "/Panel//Button" equals "Panel/Button", and an empty path
    // returns this node.
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& c : current->children_) {
      if (c->name == part) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Node*>(current);
}

Node* Node::FindDeep(std::string_view childName) const {
  for (const auto& c : children_) {
    if (c->name == childName) return c.get();
    if (Node* n = c->FindDeep(childName)) return n;
  }
  return nullptr;
}

std::string Node::Path() const {
  std::string path = name;
  for (const Node* n = parent_; n; n = n->parent_) path = n->name + "/" + path;
  return path;
}

bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_) {
    if (n == &ancestor) return true;
  }
  return false;
}

Node& Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

Component* Node::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->node_ = this;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  if (scene_) scene_->engine().ComponentAttached(*raw);
  return raw;
}

int Node::CallMethod(std::string_view method, const MethodArg& arg, bool quietIfNone) {
  // Receivers are gathered before any call because an invoked method may change components_. One
  // that is gone by its turn is skipped but still counted in the result.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : components_) {
    if (!c->destroying_ && c->Type().methods.Find(method)) receivers.emplace_back(c.get());
  }
  for (auto& r : receivers) {
    if (Component* c = r.Get()) c->Invoke(method, arg);
  }
  if (receivers.empty() && !quietIfNone) Log::Error("Method ", method, " has no receiver on ", Path());
  return static_cast<int>(receivers.size());
}

}  // namespace engine
