#pragma once
// Templates by key: content registers a builder per key; the first request builds the template as an
// inactive-by-scene node tree in the host's asset scene, and later requests return the same node, so
// game code may change a template before copying it.
//
// Background copies by key: LoadAsync asks for a copy of a template; the copy is made at the start of
// a later frame (before that frame's first-frame hooks), and the load's callbacks run right after it.
// Tests set how many frames a key takes and make a key fail; both are settings of the current host.
// A load belongs to the scene it was asked for in (its parent's scene when it has a parent): when that
// scene is unloaded first, the load is dropped with it, reads as Failed and never calls back, as what
// it would call back to went with the scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Node;
class Scene;

enum class LoadStatus { None, Succeeded, Failed };

/// One background copy of a template.
class AssetLoad {
 public:
  const std::string& key() const { return key_; }
  /// None while running.
  LoadStatus status() const { return status_; }
  bool isDone() const { return status_ != LoadStatus::None; }
  /// False once released.
  bool isValid() const { return !released_; }
  /// The copy; nullptr while running, after a failure or a release, and once the copy was destroyed.
  Node* result() const { return result_.Get(); }
  /// Runs `callback` when the load completes, at once when it already has; never after a release.
  void OnCompleted(std::function<void(AssetLoad&)> callback);

 private:
  friend class Assets;
  friend struct AssetLoader;
  std::string key_;
  Ref<Node> parent_;
  bool hasParent_ = false;
  Scene* scene_ = nullptr;  // the scene the load belongs to, while it runs
  LoadStatus status_ = LoadStatus::None;
  bool released_ = false;
  int framesLeft_ = 1;
  Ref<Node> result_;
  std::vector<std::function<void(AssetLoad&)>> callbacks_;
};

class Assets {
 public:
  using Builder = std::function<void(Node& root)>;

  /// Registers (or replaces) the builder of a template key. Process-wide.
  static void RegisterTemplate(const std::string& key, Builder builder);
  static bool HasTemplate(std::string_view key);
  /// The template's root node in the current host, built on first request; nullptr (logged) when unknown.
  static Node* Template(std::string_view key);
  /// Every registered key.
  static std::vector<std::string> Keys();
  static void ClearTemplates();

  /// Starts a background copy of the template under `key` (placed under `parent`, else at the root of
  /// the active scene, at the template's own pose). An unknown key, a key set to fail, or a parent
  /// destroyed meanwhile completes as Failed (logged).
  static std::shared_ptr<AssetLoad> LoadAsync(std::string_view key, Node* parent = nullptr);
  /// Releases a load: one still running never delivers and destroys nothing; a completed one has its
  /// copy destroyed at the end of the frame. False for an empty or already released handle.
  static bool Release(const std::shared_ptr<AssetLoad>& load);
  /// Frames a load of `key` takes (at least 1, the default: it completes in the next frame).
  static void SetLoadDelayFrames(std::string_view key, int frames);
  /// Frames a load takes for keys without their own setting.
  static void SetDefaultLoadDelayFrames(int frames);
  /// Makes every later completion of `key` fail (or succeed again).
  static void FailLoads(std::string_view key, bool fail = true);
  /// Loads still running.
  static int PendingLoads();

  /// Releases assets no longer in use. The host keeps nothing that could be released, so this only counts.
  static void UnloadUnused();
  static int UnloadUnusedCount();
  /// Runs a garbage collection; counted only, as there is no collector.
  static void CollectGarbage();
  static int GarbageCollectionCount();
};

}  // namespace engine
