#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace engine {
namespace {

Engine* current = nullptr;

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

bool CallLess(double dueA, uint64_t serialA, double dueB, uint64_t serialB) {
  return dueA != dueB ? dueA < dueB : serialA < serialB;
}

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Engine::Engine(EngineSettings settings) : settings_(settings), previous_(current) {
  current = this;
  // A host starts from its seed alone: draws queued for an earlier host are not its own.
  Random::Seed(settings_.seed);
  Random::ClearInjected();
  if (settings_.startDate) clock_.PinDate(*settings_.startDate);
  persistent_ = std::make_unique<Scene>(*this, "Persistent", -1, true);
  assets_ = std::make_unique<Scene>(*this, "Assets", -1, false);
  active_ = std::make_unique<Scene>(*this, "Untitled", -1, true);
  wallStart_ = WallSeconds();
}

Engine::~Engine() {
  tearingDown_ = true;
  UnloadScene(active_);
  UnloadScene(persistent_);
  UnloadScene(assets_);
  // A normal shutdown keeps every value the game stored, its components' last words included.
  SaveStore("shutting down");
  routines_.clear();
  calls_.clear();
  for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->system.reset();
  systems_.clear();
  current = previous_;
}

Engine& Engine::Current() {
  assert(current && "no engine host is running");
  if (!current) throw std::logic_error("no engine host is running");
  return *current;
}

Engine* Engine::TryCurrent() { return current; }

// ---------------------------------------------------------------------------------------------
// The frame. Each step matches the order every component relies on.
void Engine::Step() {
  if (settings_.realtime) {
    // Pace to the wall clock: frame n starts no earlier than n frame steps after the start.
    double due = wallStart_ + static_cast<double>(clock_.frameCount) * settings_.frameStep;
    double now = WallSeconds();
    if (due > now) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
  }
  clock_.BeginFrame(settings_.frameStep);

  // 1. A scene load asked for last frame replaces the loaded scenes before anything else runs, so no
  //    hook of this frame sees the old scene.
  ApplyPendingLoad();
  ForEachSystem([](EngineSystem& s) { s.PreFrame(); });

  // 2. First-frame hooks of everything that became active since, so OnFrame always follows them.
  RunFirstFrames();

  // 3. Fixed steps for the game time this frame added (zero or more).
  RunFixedSteps();

  // 4. Per-frame hooks, then systems that follow them (tweens).
  phase_++;
  RunHook(Hook::Frame);
  ForEachSystem([](EngineSystem& s) { s.AfterFrame(); });

  // 5. Delayed calls that fell due, then routines, both after OnFrame as scripts expect.
  phase_++;
  RunDelayedCalls();
  RunRoutines();

  // 6. Animation after all logic has set its parameters.
  phase_++;
  ForEachSystem([](EngineSystem& s) { s.Animate(); });

  // 7. Late hooks (cameras follow what moved), then systems that draw.
  phase_++;
  RunHook(Hook::LateFrame);
  ForEachSystem([](EngineSystem& s) { s.AfterLateFrame(); });

  // 8. End of frame: waiting routines, then deferred destroys last, because anything that ran
  //    earlier in the frame may still expect the object to be there.
  phase_++;
  RunEndOfFrame();
  ProcessDestroys();
  for (size_t i = 0; i < asyncLoads_.size(); ++i) {
    auto load = asyncLoads_[i];
    if (--load->framesLeft > 0) {
      load->progress = std::min(0.9f, load->progress + 0.9f / static_cast<float>(std::max(1, settings_.asyncLoadFrames)));
      continue;
    }
    load->progress = 0.9f;
    if (!load->allowSceneActivation) continue;
    asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
    ReplaceScenes(load->sceneName);
    load->progress = 1.0f;
    load->isDone = true;
    break;  // one scene takes effect per frame
  }
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  double end = clock_.unscaledTime + seconds - 1e-9;
  while (clock_.unscaledTime < end && !quitRequested_) Step();
}

bool Engine::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  double end = clock_.unscaledTime + maxSeconds;
  while (!done()) {
    if (clock_.unscaledTime >= end || quitRequested_) return false;
    Step();
  }
  return true;
}

template <typename F>
void Engine::ForEachSystem(F&& f) {
  for (size_t i = 0; i < systemOrder_.size(); ++i) {
    try {
      f(*systemOrder_[i]);
    } catch (...) {
      ReportException(std::current_exception(), "host system");
    }
  }
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  systems_.push_back({type, std::move(system)});
  systemOrder_.push_back(raw);
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->SystemOrder() < b->SystemOrder(); });
}

template <typename F>
void Engine::Guard(Component& c, const char* hook, F&& f) {
  const std::string_view type = c.TypeName();  // the hook may destroy the component
  try {
    f();
  } catch (...) {
    ReportException(std::current_exception(), Concat(type, ".", hook));
  }
}

void Engine::AddExceptionListener(ExceptionListener listener) { exceptionListeners_.push_back(std::move(listener)); }

void Engine::ReportException(std::exception_ptr error, std::string_view where) {
  std::string type = "unknown";
  std::string message = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const MissingReference& e) {
    type = "MissingReference";
    message = e.what();
  } catch (const std::exception& e) {
    type = "std::exception";
    message = e.what();
  } catch (...) {
  }
  Log::Error(type, " in ", where, ": ", message);
  auto listeners = exceptionListeners_;
  for (auto& l : listeners) {
    try {
      l(type, message);
    } catch (...) {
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

// ---------------------------------------------------------------------------------------------
// Scenes.
Scene& Engine::ActiveScene() { return *active_; }

std::vector<Scene*> Engine::LoadedScenes() { return {active_.get(), persistent_.get()}; }

bool Engine::LoadScene(std::string_view name) {
  if (!SceneRegistry::Find(name)) {
    Log::Error("Scene '", name, "' couldn't be loaded because it is not in the build");
    return false;
  }
  pendingLoad_ = std::string(name);
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  const auto& order = SceneRegistry::BuildOrder();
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
  pendingLoad_.reset();
  ReplaceScenes(std::string(name));
  return *active_;
}

void Engine::ApplyPendingLoad() {
  if (!pendingLoad_) return;
  std::string name = std::move(*pendingLoad_);
  pendingLoad_.reset();
  ReplaceScenes(name);
}

void Engine::ReplaceScenes(const std::string& name) {
  const SceneRegistry::Builder* builder = SceneRegistry::Find(name);
  if (!builder) {
    Log::Error("Scene '", name, "' couldn't be loaded because it is not in the build");
    return;
  }
  UnloadScene(active_);
  // What the old scene stored, to its last OnDestroy, reaches the file before the new one starts.
  SaveStore("changing scene");
  active_ = std::make_unique<Scene>(*this, name, SceneRegistry::IndexOf(name), true);
  ++deferWake_;
  try {
    (*builder)(*active_);
  } catch (...) {
    ReportException(std::current_exception(), Concat("building scene ", name));
  }
  --deferWake_;
  ForEachSystem([this](EngineSystem& s) { s.SceneLoaded(*active_); });
  if (deferWake_ == 0) WakeDeferred(deferred_);
}

void Engine::SaveStore(std::string_view when) {
  if (KeyValueSaveResult saved = KeyValueStore::SaveInstance(); !saved) {
    Log::Error("Preferences not saved while ", when, ": ", saved.message);
  }
}

void Engine::UnloadScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  Scene& s = *scene;
  if (s.running()) ForEachSystem([&s](EngineSystem& sys) { s.running() ? sys.SceneUnloading(s) : void(); });
  while (!s.roots_.empty()) DestroyNow(s.roots_.back().get());
  scene.reset();
}

void Engine::KeepAcrossScenes(Node* node) {
  if (!node) return;
  Node& root = node->root();
  if (root.scene_ == persistent_.get()) return;
  if (node != &root) Log::Warning("KeepAcrossScenes keeps the whole tree of ", root.name);
  auto& from = root.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &root; });
  if (it == from.end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  from.erase(it);
  std::vector<Node*> stack{&root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->scene_ = persistent_.get();
    for (auto& c : n->children_) stack.push_back(c.get());
  }
  persistent_->roots_.push_back(std::move(owned));
}

Node* Engine::FindNode(std::string_view name) {
  for (Scene* s : LoadedScenes()) {
    std::vector<Node*> stack;
    for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      if (!n->activeSelf()) continue;
      if (n->name == name) return n;
      for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Nodes and copies.
Node* Engine::CreateNode(std::string name, Node* parent) {
  Scene& scene = parent ? *parent->scene_ : *active_;
  return scene.CreateNode(std::move(name), parent);
}

Node* Engine::Instantiate(const Node& original, Node* parent) {
  Scene& scene = parent ? *parent->scene_ : *active_;
  Node* copy = nullptr;
  std::exception_ptr failure;
  ++deferWake_;
  {
    // Handles are remapped while the tree is copied and no longer: the copy wakes after this block,
    // so a handle its OnCreate or OnEnable makes to the template (or anything else) stays as made.
    CloneContext ctx;
    // Reserve the copies' ids first, so every handle inside the tree can be remapped while copying.
    std::vector<const Node*> stack{&original};
    std::vector<ObjectId> reserved;
    while (!stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      ObjectId id = ObjectTable::Reserve();
      ctx.Map(n->id(), id);
      reserved.push_back(id);
      for (const auto& c : n->components_) {
        ObjectId cid = ObjectTable::Reserve();
        ctx.Map(c->id(), cid);
        reserved.push_back(cid);
      }
      for (const auto& ch : n->children_) stack.push_back(ch.get());
    }

    struct Copier {
      CloneContext& ctx;
      Scene& scene;
      Node* Copy(const Node& from, Node* into) {
        auto owned = std::unique_ptr<Node>(new Node(from.name, ctx.Remap(from.id())));
        Node* n = owned.get();
        n->tag = from.tag;
        n->layer = from.layer;
        n->activeSelf_ = from.activeSelf_;
        n->transform.SetLocalPosition(from.transform.localPosition());
        n->transform.SetLocalRotation(from.transform.localRotation());
        n->transform.SetLocalScale(from.transform.localScale());
        n->scene_ = &scene;
        n->parent_ = into;
        (into ? into->children_ : scene.roots_).push_back(std::move(owned));
        for (const auto& c : from.components_) {
          if (c->destroying_) continue;
          n->Attach(c->Clone());
        }
        for (const auto& ch : from.children_) Copy(*ch, n);
        return n;
      }
    } copier{ctx, scene};
    try {
      copy = copier.Copy(original, parent);
      copy->name = original.name + " (copy)";
    } catch (...) {
      failure = std::current_exception();
    }
    // Ids reserved for parts that were skipped are given back.
    for (ObjectId id : reserved) {
      if (!ObjectTable::Resolve(id)) ObjectTable::Release(id);
    }
  }
  --deferWake_;
  if (failure) ReportException(failure, Concat("copying ", original.name));
  if (deferWake_ == 0) WakeDeferred(deferred_);
  return copy;
}

Node* Engine::Instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent) {
  // Place the copy before it wakes, so OnCreate sees its final pose.
  ++deferWake_;
  Node* copy = Instantiate(original, parent);
  if (copy) copy->transform.SetPositionAndRotation(position, rotation);
  --deferWake_;
  if (deferWake_ == 0) WakeDeferred(deferred_);
  return copy;
}

bool Engine::RunsBefore(const Component* a, const Component* b) {
  int oa = a->Type().executionOrder, ob = b->Type().executionOrder;
  return oa != ob ? oa < ob : a->serial_ < b->serial_;
}

std::vector<Ref<Component>> Engine::LiveInExecutionOrder(std::vector<Ref<Component>>& components) {
  std::vector<Ref<Component>> list = std::move(components);
  components.clear();
  std::vector<std::pair<const Component*, Ref<Component>>> alive;
  alive.reserve(list.size());
  for (auto& r : list) {
    if (Component* c = r.Get()) alive.emplace_back(c, r);
  }
  std::stable_sort(alive.begin(), alive.end(),
                   [](const auto& a, const auto& b) { return RunsBefore(a.first, b.first); });
  list.clear();
  for (auto& entry : alive) list.push_back(entry.second);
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

void Engine::RunFixedSteps() {
  clock_.fixedAccumulator += clock_.frameDeltaTime;
  const double step = clock_.fixedDeltaTime;
  while (clock_.fixedAccumulator + 1e-9 >= step) {
    clock_.fixedAccumulator -= step;
    clock_.fixedTime += step;
    clock_.inFixedStep = true;
    clock_.deltaTime = step;
    uint64_t stepPhase = ++phase_;
    RunHook(Hook::FixedStep);
    ForEachSystem([](EngineSystem& s) { s.FixedStep(); });
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
      auto s = routines_[i];
      if (s->done || s->running || !s->handle) continue;
      auto& p = s->handle.promise();
      if (p.wait == WaitKind::NextFixedStep && p.suspendPhase < stepPhase) ResumeRoutine(*s);
    }
    clock_.inFixedStep = false;
    clock_.deltaTime = clock_.frameDeltaTime;
  }
}

// ---------------------------------------------------------------------------------------------
// Routines.
RoutineHandle Engine::StartRoutine(Component& owner, Routine routine, std::string name) {
  if (!routine.Valid()) return {};
  if (owner.destroying_ || !owner.node_ || !owner.node_->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the node '", owner.node_ ? owner.node_->Path() : std::string("?"),
               "' is inactive");
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->handle = routine.Release();
  s->owner = &owner;
  s->ownerType = owner.TypeName();
  s->engine = this;
  s->name = std::move(name);
  s->serial = ++routineSerial_;
  s->handle.promise().state = s.get();
  routines_.push_back(s);
  ++owner.routineCount_;
  ResumeRoutine(*s);  // the first part runs now
  return RoutineHandle(s);
}

void Engine::ReleaseOwner(RoutineState& s) {
  if (!s.owner) return;
  --s.owner->routineCount_;
  s.owner = nullptr;
}

void Engine::FinishRoutine(RoutineState& s) {
  s.done = true;
  ReleaseOwner(s);
  if (s.handle) {
    auto h = s.handle;
    s.handle = {};
    h.destroy();  // runs the destructors of the routine's locals
  }
}

void Engine::ResumeRoutine(RoutineState& s) {
  if (s.done || s.running || !s.handle) return;
  s.running = true;
  s.handle.resume();
  s.running = false;
  auto& p = s.handle.promise();
  if (p.error) {
    std::exception_ptr e = p.error;
    p.error = nullptr;
    ReportException(e, Concat(s.ownerType, " routine"));
  }
  if (s.handle.done() || s.stopRequested) FinishRoutine(s);
}

// A running routine (one that stops itself, or whose owner it deactivates or destroys) ends when it
// next waits, but leaves its owner at once: the owner may be gone before the routine is back.
void Engine::EndRoutine(RoutineState& s) {
  if (s.running) {
    s.stopRequested = true;
    ReleaseOwner(s);
  } else {
    FinishRoutine(s);
  }
}

void Engine::StopRoutine(Component& owner, const RoutineHandle& handle) {
  auto s = handle.Lock();
  if (!s || s->done || s->owner != &owner) return;
  EndRoutine(*s);
}

void Engine::StopRoutines(Component& owner, std::string_view name, bool all) {
  if (owner.routineCount_ == 0) return;
  auto snapshot = routines_;
  for (auto& s : snapshot) {
    if (s->done || s->owner != &owner) continue;
    if (!all && s->name != name) continue;
    EndRoutine(*s);
  }
}

bool Engine::RoutineReady(const RoutineState& s) const {
  const auto& p = s.handle.promise();
  if (p.suspendFrame >= clock_.frameCount) return false;
  switch (p.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return clock_.time >= p.due;
    case WaitKind::RealSeconds: return clock_.unscaledTime >= p.due;
    case WaitKind::Until: return p.predicate && p.predicate();
    case WaitKind::While: return !p.predicate || !p.predicate();
    case WaitKind::Child: return !p.child || p.child->done;
    case WaitKind::None: return true;
    case WaitKind::EndOfFrame:
    case WaitKind::NextFixedStep: return false;
  }
  return false;
}

void Engine::RunRoutines() {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = routines_[i];
    if (s->done || s->running || !s->handle) continue;
    bool ready = false;
    try {
      ready = RoutineReady(*s);
    } catch (...) {
      ReportException(std::current_exception(), "routine wait");
      FinishRoutine(*s);
      continue;
    }
    if (ready) ResumeRoutine(*s);
  }
  std::erase_if(routines_, [](const auto& s) { return s->done; });
}

void Engine::RunEndOfFrame() {
  uint64_t endPhase = phase_;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = routines_[i];
    if (s->done || s->running || !s->handle) continue;
    auto& p = s->handle.promise();
    if (p.wait == WaitKind::EndOfFrame && p.suspendPhase < endPhase) ResumeRoutine(*s);
  }
  std::erase_if(routines_, [](const auto& s) { return s->done; });
}

size_t Engine::RunningRoutineCount() const {
  size_t n = 0;
  for (auto& s : routines_) n += s->done ? 0 : 1;
  return n;
}

// ---------------------------------------------------------------------------------------------
// Delayed calls (a min-heap on due time, then order of scheduling).
namespace {
struct LaterFirst {
  template <typename T>
  bool operator()(const T& a, const T& b) const {
    return CallLess(b.due, b.serial, a.due, a.serial);
  }
};
}  // namespace

void Engine::CallLater(Component& owner, std::string_view method, double first, double period) {
  DelayedCall call{clock_.time + std::max(0.0, first), ++callSerial_, Ref<Component>(&owner), std::string(method),
                   period};
  calls_.push_back(std::move(call));
  std::push_heap(calls_.begin(), calls_.end(), LaterFirst{});
  ++owner.pendingCalls_;
}

void Engine::CancelCalls(Component& owner, std::string_view method) {
  if (owner.pendingCalls_ == 0) return;
  size_t before = calls_.size();
  std::erase_if(calls_, [&](const DelayedCall& c) {
    return c.target.Get() == &owner && (method.empty() || c.method == method);
  });
  owner.pendingCalls_ -= static_cast<int>(before - calls_.size());
  std::make_heap(calls_.begin(), calls_.end(), LaterFirst{});
}

bool Engine::HasPendingCall(const Component& owner, std::string_view method) const {
  if (owner.pendingCalls_ == 0) return false;
  if (method.empty()) return true;
  for (const auto& c : calls_) {
    if (c.target.Get() == &owner && c.method == method) return true;
  }
  return false;
}

size_t Engine::PendingCallCount() const { return calls_.size(); }

void Engine::RunDelayedCalls() {
  // Calls scheduled while this pass runs wait for the next frame, so a zero delay never runs inline
  // and a call that schedules itself cannot loop within one frame.
  const uint64_t limit = callSerial_;
  while (!calls_.empty()) {
    const DelayedCall& top = calls_.front();
    if (top.due > clock_.time || top.serial > limit) break;
    std::pop_heap(calls_.begin(), calls_.end(), LaterFirst{});
    DelayedCall call = std::move(calls_.back());
    calls_.pop_back();
    Component* c = call.target.Get();
    if (!c) continue;  // died with its node
    --c->pendingCalls_;
    if (c->destroying_) continue;
    if (call.period > 0) {
      DelayedCall next{call.due + call.period, ++callSerial_, call.target, call.method, call.period};
      calls_.push_back(std::move(next));
      std::push_heap(calls_.begin(), calls_.end(), LaterFirst{});
      ++c->pendingCalls_;
    }
    Guard(*c, "delayed call", [&] { c->Invoke(call.method); });
  }
}

// ---------------------------------------------------------------------------------------------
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
    std::vector<Ref<Component>> doomed;
    CollectDoomed(*root, doomed);
    if (doomed.empty()) return;
    for (auto& r : doomed) {
      if (Component* c = r.Get()) c->destroying_ = true;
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
  owned.reset();
}

// ---------------------------------------------------------------------------------------------
Node* CreateNode(std::string name, Node* parent) { return Engine::Current().CreateNode(std::move(name), parent); }
Node* Instantiate(const Node& original, Node* parent) { return Engine::Current().Instantiate(original, parent); }
Node* Instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent) {
  return Engine::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(Node* node, float delay) { Engine::Current().Destroy(node, delay); }
void Destroy(Component* component, float delay) { Engine::Current().Destroy(component, delay); }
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
