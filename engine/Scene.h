#pragma once
// Scenes: named trees of nodes, built by builder functions registered by content, loaded by name or
// build index.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex, bool running);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Position in the build order, or -1 for the persistent and asset scenes.
  int buildIndex() const { return buildIndex_; }
  /// Nodes of a running scene get their hooks; the asset scene that holds templates never runs.
  bool running() const { return running_; }
  Engine& engine() const { return *engine_; }

  /// Creates a node (a root, or under `parent`, which must be in this scene).
  Node* CreateNode(std::string name, Node* parent = nullptr);
  size_t rootCount() const { return roots_.size(); }
  Node* root(size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
  /// Finds a node by path from the roots ("Canvas/Panel/Button"), inactive included.
  Node* Find(std::string_view path) const;

  template <typename T>
  void FindAll(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& r : roots_) r->GetComponentsInChildren(out, includeInactive);
  }

 private:
  friend class Engine;
  friend class Node;

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool running_;
  std::vector<std::unique_ptr<Node>> roots_;
};

/// The scenes the game knows: builder functions by name, and the build order.
class SceneRegistry {
 public:
  using Builder = std::function<void(Scene&)>;
  static void Register(const std::string& name, Builder builder);
  /// The build order; index 0 is loaded first.
  static void SetBuildOrder(std::vector<std::string> names);
  static const std::vector<std::string>& BuildOrder();
  /// Build index of a scene, or -1.
  static int IndexOf(std::string_view name);
  static const Builder* Find(std::string_view name);
  static void Clear();
};

/// A background scene load: progress rises over a few frames and the scene takes effect at the end of
/// the frame in which it completes (unless activation is held back).
struct SceneLoad {
  std::string sceneName;
  float progress = 0;       ///< 0..1; stops at 0.9 while activation is held back
  bool isDone = false;
  bool allowSceneActivation = true;
  int framesLeft = 0;
};

}  // namespace engine
