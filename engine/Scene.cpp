/*
 * Builds and searches a scene's tree of nodes, and keeps the process-wide registry of scene
 * builders and build order. A scene owns its roots and each node its children, so the raw pointers
 * handed out last only as long as the node itself.
 */
#include "engine/Scene.h"

#include <map>

#include "engine/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex, bool running)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex), running_(running) {}

Scene::~Scene() { roots_.clear(); }

Node* Scene::CreateNode(std::string name, Node* parent) {
  auto node = std::make_unique<Node>(std::move(name));
  Node* raw = node.get();
  raw->scene_ = parent ? parent->scene_ : this;
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(node));
  return raw;
}

Node* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // "A/B" looks for a root named A, then for B under it. Root names may repeat, so a failed search
  // below one root moves on to the next.
  for (const auto& r : roots_) {
    if (r->name == first) {
      if (slash == std::string_view::npos) return r.get();
      if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
  }
  return nullptr;
}

namespace {
struct Registry {
  // std::less<> lets Find look up a string_view without building a string.
  std::map<std::string, SceneRegistry::Builder, std::less<>> builders;
  std::vector<std::string> order;
};
Registry& TheRegistry() {
  static Registry r;
  return r;
}
}  // namespace

void SceneRegistry::Register(const std::string& name, Builder builder) {
  TheRegistry().builders[name] = std::move(builder);
}

void SceneRegistry::SetBuildOrder(std::vector<std::string> names) { TheRegistry().order = std::move(names); }

const std::vector<std::string>& SceneRegistry::BuildOrder() { return TheRegistry().order; }

int SceneRegistry::IndexOf(std::string_view name) {
  const auto& order = TheRegistry().order;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer stays valid as other builders are added, since map entries do not move, but Clear
// invalidates it.
const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) {
  auto& b = TheRegistry().builders;
  auto it = b.find(name);
  return it == b.end() ? nullptr : &it->second;
}

void SceneRegistry::Clear() {
  TheRegistry().builders.clear();
  TheRegistry().order.clear();
}

}  // namespace engine
