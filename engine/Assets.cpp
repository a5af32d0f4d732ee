/*
 * Builds node templates on demand from registered builders and hands out copies of them through
 * simulated background loads. LoadAsync queues a load, the loader's PreFrame counts its frames
 * down, and Complete instantiates the template and runs the callbacks. Builders are shared by the
 * whole process, while built templates, pending loads and settings belong to one host.
 */
#include "engine/Assets.h"

#include <algorithm>
#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

// A function-local static exists from its first use, so templates can be registered during static
// initialisation in any order. The transparent comparison allows lookups by string_view.
std::map<std::string, Assets::Builder, std::less<>>& Builders() {
  static std::map<std::string, Assets::Builder, std::less<>> builders;
  return builders;
}

// Built templates of one host: dropped when that host goes away (their nodes die with its asset scene).
struct BuiltTemplates : EngineSystem {
  explicit BuiltTemplates(Engine&) {}
  std::map<std::string, Ref<Node>, std::less<>> nodes;
};

}  // namespace

// Background copies of one host, completed at the start of the frame they fall due in.
struct AssetLoader : EngineSystem {
  explicit AssetLoader(Engine& h) : host(&h) {}
  /// After the host's start-of-frame systems (see Engine.h).
  int SystemOrder() const override { return 20; }
  ~AssetLoader() override {
    // Callers may hold their loads longer than the loader lives; dropping the callbacks releases
    // whatever they captured.
    for (auto& load : pending) load->callbacks_.clear();
  }

  void PreFrame() override {
    // Loads asked for by a completion callback wait for a later frame.
    const size_t count = pending.size();
    std::vector<std::shared_ptr<AssetLoad>> due;
    for (size_t i = 0; i < count; ++i) {
      if (--pending[i]->framesLeft_ <= 0) due.push_back(pending[i]);
    }
    // Finished loads leave the queue before any callback runs, because a callback may add to or
    // erase from `pending`.
    std::erase_if(pending, [](const auto& l) { return l->framesLeft_ <= 0; });
    for (auto& load : due) {
      // A callback of an earlier load may have released this one, which Release could no longer
      // take out of the queue.
      if (!load->released_) Complete(*load);
    }
  }

  void SceneUnloading(Scene& scene) override {
    std::erase_if(pending, [&scene](const std::shared_ptr<AssetLoad>& load) {
      if (load->scene_ != &scene) return false;
      // The load fails without its callbacks being called, so code waiting on one learns of this
      // only from the status.
      load->status_ = LoadStatus::Failed;
      load->callbacks_.clear();
      load->scene_ = nullptr;
      return true;
    });
  }

  void Complete(AssetLoad& load) {
    load.scene_ = nullptr;
    Node* parent = load.parent_.Get();
    Node* tmpl = nullptr;
    if (failing.count(load.key_)) {
      Log::Error("Loading the asset ", load.key_, " failed");
    } else if (load.hasParent_ && !parent) {
      // A parent was asked for but is gone; without hasParent_ this would look like a load with no
      // parent, and the copy would be made unparented.
      Log::Error("The parent for the asset ", load.key_, " was destroyed before it loaded");
    } else {
      tmpl = Assets::Template(load.key_);
    }
    Node* copy = tmpl ? host->Instantiate(*tmpl, parent) : nullptr;
    load.result_ = copy;
    load.status_ = copy ? LoadStatus::Succeeded : LoadStatus::Failed;
    // Moved out because a callback may call Release, which clears callbacks_ and would destroy the
    // function being run. Result and status are already set, so callbacks can read them.
    auto callbacks = std::move(load.callbacks_);
    load.callbacks_.clear();
    for (auto& callback : callbacks) {
      if (load.released_) break;  // a callback released it
      try {
        callback(load);
      } catch (...) {
        // One callback's exception is reported, and the remaining callbacks still run.
        host->ReportException(std::current_exception(), Concat("completion of the asset load ", load.key_));
      }
    }
  }

  int DelayOf(std::string_view key) const {
    auto it = delays.find(key);
    return it != delays.end() ? it->second : defaultDelay;
  }

  Engine* host;
  std::vector<std::shared_ptr<AssetLoad>> pending;
  std::map<std::string, int, std::less<>> delays;
  std::map<std::string, bool, std::less<>> failing;
  int defaultDelay = 1;
  int unloadUnused = 0;
  int garbageCollections = 0;
};

namespace {
AssetLoader& Loader() { return Engine::Current().System<AssetLoader>(); }
}  // namespace

void AssetLoad::OnCompleted(std::function<void(AssetLoad&)> callback) {
  if (released_ || !callback) return;
  // On a finished load the callback runs at once, inside this call; on a released one it is
  // dropped.
  if (isDone()) {
    callback(*this);
  } else {
    callbacks_.push_back(std::move(callback));
  }
}

std::shared_ptr<AssetLoad> Assets::LoadAsync(std::string_view key, Node* parent) {
  AssetLoader& loader = Loader();
  auto load = std::make_shared<AssetLoad>();
  load->key_ = std::string(key);
  load->parent_ = parent;
  load->hasParent_ = parent != nullptr;
  load->scene_ = parent ? parent->scene() : &Engine::Current().ActiveScene();
  // Fixed at the time of the request: later delay changes do not affect it. A delay of 3 counts 2,
  // 1, 0 and completes in the third PreFrame.
  load->framesLeft_ = loader.DelayOf(key);
  // The queue shares ownership, so the load completes even if the caller drops its handle.
  loader.pending.push_back(load);
  return load;
}

// Gives up a load at any stage: a finished one has its copy destroyed, a pending one never
// completes. A second release returns false and does nothing.
bool Assets::Release(const std::shared_ptr<AssetLoad>& load) {
  if (!load || load->released_) return false;
  load->released_ = true;
  load->callbacks_.clear();
  if (Node* copy = load->result_.Get()) Engine::Current().Destroy(copy);
  load->result_.Reset();
  if (Engine* host = Engine::TryCurrent()) {
    if (auto* loader = host->FindSystem<AssetLoader>()) std::erase(loader->pending, load);
  }
  return true;
}

// Zero and negative delays become 1, so a load never completes inside the LoadAsync call.
void Assets::SetLoadDelayFrames(std::string_view key, int frames) { Loader().delays[std::string(key)] = std::max(1, frames); }

void Assets::SetDefaultLoadDelayFrames(int frames) { Loader().defaultDelay = std::max(1, frames); }

void Assets::FailLoads(std::string_view key, bool fail) {
  // Checked when a load completes, so a change also applies to loads already pending.
  auto& failing = Loader().failing;
  if (fail) {
    failing[std::string(key)] = true;
  } else if (auto it = failing.find(key); it != failing.end()) {
    failing.erase(it);
  }
}

int Assets::PendingLoads() { return static_cast<int>(Loader().pending.size()); }

// These calls are only counted; nothing is unloaded or collected.
void Assets::UnloadUnused() { ++Loader().unloadUnused; }
int Assets::UnloadUnusedCount() { return Loader().unloadUnused; }
void Assets::CollectGarbage() { ++Loader().garbageCollections; }
int Assets::GarbageCollectionCount() { return Loader().garbageCollections; }

// A second registration replaces the builder, but a template already built from the old one stays
// in use while its node lives.
void Assets::RegisterTemplate(const std::string& key, Builder builder) { Builders()[key] = std::move(builder); }

bool Assets::HasTemplate(std::string_view key) { return Builders().find(key) != Builders().end(); }

Node* Assets::Template(std::string_view key) {
  Engine& host = Engine::Current();
  auto& built = host.System<BuiltTemplates>().nodes;
  if (auto it = built.find(key); it != built.end()) {
    // An empty handle means the built node was destroyed, so the template is built again below.
    if (Node* n = it->second.Get()) return n;
  }
  auto b = Builders().find(key);
  if (b == Builders().end()) {
    Log::Error("No template is registered under the key ", key);
    return nullptr;
  }
  Node* root = host.AssetScene().CreateNode(std::string(key));
  try {
    b->second(*root);
  } catch (...) {
    // After a throw, the root is still stored and returned with whatever the builder had added by
    // then.
    host.ReportException(std::current_exception(), Concat("building template ", key));
  }
  built[std::string(key)] = Ref<Node>(root);
  return root;
}

// Sorted, since the map is ordered by key.
std::vector<std::string> Assets::Keys() {
  std::vector<std::string> keys;
  for (const auto& [k, _] : Builders()) keys.push_back(k);
  return keys;
}

// Only the builders go: Template still returns the templates a host has already built, though
// HasTemplate now says false.
void Assets::ClearTemplates() { Builders().clear(); }

}  // namespace engine
