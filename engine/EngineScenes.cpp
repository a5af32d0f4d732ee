/*
 * Switches between scenes, carries node trees over from one to the next and searches the loaded
 * ones. A plain load records a name and a background load counts frames down; both, like the
 * immediate load, end in ReplaceScenes, which unloads the active scene, saves the preferences and
 * builds the new one. The persistent scene is left alone by that, which is why KeepAcrossScenes
 * moves trees there. The Scenes functions at the end mostly forward to the current engine.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/EngineInternal.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace engine {

// Scenes.
Scene& Engine::ActiveScene() { return *active_; }

// The order matters: searches and type lists cover the active scene before the persistent one.
std::vector<Scene*> Engine::LoadedScenes() { return {active_.get(), persistent_.get()}; }

bool Engine::LoadScene(std::string_view name) {
  if (!SceneRegistry::Find(name)) {
    Log::Error("Scene '", name, "' couldn't be loaded because it is not in the build");
    return false;
  }
  // True means queued, not loaded: the current scene stays until ApplyPendingLoad, and a later
  // request replaces this one.
  pendingLoad_ = std::string(name);
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  const auto& order = SceneRegistry::BuildOrder();
  // Negative values are turned away before the cast to size_t, which would make them huge indexes.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(order.size())) {
    Log::Error("Scene with build index ", buildIndex, " couldn't be loaded because it is not in the build");
    return false;
  }
  return LoadScene(order[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(std::string_view name) {
  if (!SceneRegistry::Find(name)) {
    Log::Error("Scene '", name, "' couldn't be loaded because it is not in the build");
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = std::string(name);
  load->framesLeft = std::max(1, settings_.asyncLoadFrames);
  asyncLoads_.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(int buildIndex) {
  const auto& order = SceneRegistry::BuildOrder();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(order.size())) {
    Log::Error("Scene with build index ", buildIndex, " couldn't be loaded because it is not in the build");
    return nullptr;
  }
  return LoadSceneAsync(order[static_cast<size_t>(buildIndex)]);
}

void Engine::ReloadActiveScene() { LoadScene(active_->name()); }

Scene& Engine::LoadSceneNow(std::string_view name) {
  // A request still queued would otherwise replace this scene at the next ApplyPendingLoad.
  pendingLoad_.reset();
  // The name is copied because the view may point into the old scene, which is destroyed before
  // the name is last used.
  ReplaceScenes(std::string(name));
  return *active_;
}

void Engine::ApplyPendingLoad() {
  if (!pendingLoad_) return;
  // The request is taken out first, so a LoadScene call made while the new scene is built stays
  // queued for the next time.
  std::string name = std::move(*pendingLoad_);
  pendingLoad_.reset();
  ReplaceScenes(name);
}

void Engine::ReplaceScenes(const std::string& name) {
  // Looked up before anything is unloaded, so an unknown name leaves the current scene in place.
  const SceneRegistry::Builder* builder = SceneRegistry::Find(name);
  if (!builder) {
    Log::Error("Scene '", name, "' couldn't be loaded because it is not in the build");
    return;
  }
  UnloadScene(active_);
  // What the old scene stored, to its last OnDestroy, reaches the file before the new one starts.
  SaveStore("changing scene");
  active_ = std::make_unique<Scene>(*this, name, SceneRegistry::IndexOf(name), true);
  // A counter rather than a flag: a replacement nested in another deferral leaves the waking to
  // the outer one.
  ++deferWake_;
  try {
    (*builder)(*active_);
  } catch (...) {
    // A builder that throws does not bring the old scene back; what it had built so far goes on as
    // the active scene.
    ReportException(std::current_exception(), Concat("building scene ", name));
  }
  --deferWake_;
  ForEachSystem([this](EngineSystem& s) { s.SceneLoaded(*active_); });
  if (deferWake_ == 0) WakeDeferred(deferred_);
}


// A background load takes effect at the end of the frame it completes in; one scene a frame.
void Engine::AdvanceSceneLoads() {
for (size_t i = 0; i < asyncLoads_.size(); ++i) {
  auto load = asyncLoads_[i];
  // With asyncLoadFrames at 3 and progress starting at 0, three passes give 0.3, 0.6 and 0.9.
  if (--load->framesLeft > 0) {
    load->progress = std::min(0.9f, load->progress + 0.9f / static_cast<float>(std::max(1, settings_.asyncLoadFrames)));
    continue;
  }
  load->progress = 0.9f;
  // A load held back stays listed at 0.9 and is asked again on each pass, while loads behind it
  // may go ahead.
  if (!load->allowSceneActivation) continue;
  // Erased before the replacement, since building the scene may add loads to this list; the local
  // pointer keeps this one alive.
  asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
  ReplaceScenes(load->sceneName);
  load->progress = 1.0f;
  load->isDone = true;
  break;  // one scene takes effect per frame
}
}

void Engine::SaveStore(std::string_view when) {
  // After a failure the values stay pending in the store, so a later save tries them again.
  if (KeyValueSaveResult saved = KeyValueStore::SaveInstance(); !saved) {
    Log::Error("Preferences not saved while ", when, ": ", saved.message);
  }
}

void Engine::UnloadScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  Scene& s = *scene;
  // running() is asked again for each system, because the one before may have changed it.
  if (s.running()) ForEachSystem([&s](EngineSystem& sys) { s.running() ? sys.SceneUnloading(s) : void(); });
  while (!s.roots_.empty()) DestroyNow(s.roots_.back().get());
  scene.reset();
}

void Engine::KeepAcrossScenes(Node* node) {
  if (!node) return;
  Node& root = node->root();
  if (root.scene_ == persistent_.get()) return;
  if (node != &root) Log::Warning("KeepAcrossScenes keeps the whole tree of ", root.name);
  // Remembered because the loop below overwrites scene_, and NodeMoved needs the old scene to tell
  // whether the nodes were listed.
  const Scene* from = root.scene_;
  auto& roots = root.scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &root; });
  if (it == roots.end()) return;
  // Ownership leaves the slot before the erase, which would otherwise destroy the tree.
  std::unique_ptr<Node> owned = std::move(*it);
  roots.erase(it);
  std::vector<Node*> stack{&root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->scene_ = persistent_.get();
    for (auto& c : n->children_) stack.push_back(c.get());
  }
  // In its new place before NodeMoved runs, which reads the order of the roots to position the
  // tree's components in the type lists.
  persistent_->roots_.push_back(std::move(owned));
  NodeMoved(root, from);
}

Node* Engine::FindNode(std::string_view name) {
  return FindActiveNode([&](Node& n) { return n.name == name; });
}

Node* Engine::FindActiveNode(const std::function<bool(Node&)>& match) {
  std::vector<Node*> stack;
  for (Scene* s : LoadedScenes()) {
    stack.clear();
    // Pushed in reverse so that the first root is popped first: for roots A and B, A's whole tree
    // is searched before B.
    for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      // Skipping an inactive node skips everything below it too, as its children are not pushed.
      if (!n->activeSelf()) continue;
      if (match(*n)) return n;
      for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
  return nullptr;
}

void KeepAcrossScenes(Node* node) { Engine::Current().KeepAcrossScenes(node); }
Node* FindNode(std::string_view name) { return Engine::Current().FindNode(name); }

bool Scenes::Load(std::string_view name) { return Engine::Current().LoadScene(name); }
bool Scenes::Load(int buildIndex) { return Engine::Current().LoadScene(buildIndex); }
std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string_view name) { return Engine::Current().LoadSceneAsync(name); }
std::shared_ptr<SceneLoad> Scenes::LoadAsync(int buildIndex) { return Engine::Current().LoadSceneAsync(buildIndex); }
void Scenes::ReloadActive() { Engine::Current().ReloadActiveScene(); }
std::string Scenes::ActiveName() { return Engine::Current().ActiveScene().name(); }
int Scenes::ActiveIndex() { return Engine::Current().ActiveScene().buildIndex(); }
int Scenes::CountInBuildOrder() { return static_cast<int>(SceneRegistry::BuildOrder().size()); }

}  // namespace engine
