#pragma once
// The host: owns the loaded scenes, the clock, the per-frame hook lists, routines, delayed calls and its
// systems, and runs the frame loop. One host is current at a time; game code reaches it through the
// free functions at the bottom of this header.
//
// One frame (Step), in order:
//  1. A scene load asked for takes effect: the old scene's OnDisable and OnDestroy, the new scene's
//     build, the systems' SceneLoaded (physics, then the navigation bake from what the build made), then
//     OnCreate and OnEnable of its active components in execution order. Then the systems' PreFrame.
//  2. OnFirstFrame of every component woken since the last frame.
//  3. For each whole fixed step of the frame's game time: OnFixedStep, the physics step with its trigger
//     and contact callbacks, routines waiting for a fixed step.
//  4. OnFrame, then tweens, then navigation agents (AfterFrame).
//  5. Delayed calls that fell due, then routines.
//  6. Animation and the IK pass (Animate).
//  7. OnLateFrame, then particles and the cameras' image effects (AfterLateFrame).
//  8. End-of-frame routines, deferred destroys, a background scene load that completed (as in 1), the
//     systems' EndFrame.
//
// Systems. The host makes its own when it is built, so their order never depends on which one the
// game reaches first. In every phase they run by order, lower first: input -1000, audio 10, physics
// 30, tweens 40, navigation 50, animation 60, interface settings 70, graphics 100. Kits made on first
// use take their places by their own SystemOrder(): analytics -200, the main-thread dispatcher -100,
// ads -50, background asset loads 20. System<S>() finds any of them and makes any other on first use;
// equal orders run in the order the systems were made.
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TypeNumber.h"

namespace engine {

struct EngineSettings {
  double frameStep = 1.0 / 60.0;  ///< real seconds per frame of the simulated clock
  bool realtime = false;          ///< pace frames to the wall clock
  uint64_t seed = 0;              ///< random seed
  int asyncLoadFrames = 3;        ///< frames a background scene load takes
  std::optional<DateTime> startDate;  ///< the calendar date at the start; unset: the wall clock
};

/// A host service with its own place in the frame (physics, animation, input, tweening ...). The host's
/// own are made with the host (see the top of this header), any other on first use through
/// Engine::System<S>(); all are destroyed with the host, after the scenes, the last made first.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PreFrame() {}                    ///< before first-frame hooks: input, dispatch queues
  virtual void FixedStep() {}                   ///< after components' fixed steps: physics, triggers
  virtual void AfterFrame() {}                  ///< after OnFrame: tweens, navigation agents
  virtual void Animate() {}                     ///< animation evaluation and the IK pass
  virtual void AfterLateFrame() {}              ///< after OnLateFrame: cameras, drawing
  virtual void EndFrame() {}                    ///< after deferred destroys
  virtual void SceneLoaded(Scene&) {}           ///< a scene has been built; its components wake right after
  virtual void SceneUnloading(Scene&) {}        ///< a scene is about to be torn down
  virtual void NodeActivationChanged(Node&) {}  ///< a subtree was (de)activated
  /// Where a system made on first use runs in each phase, lower first (the host's own have theirs set
  /// by the host).
  virtual int SystemOrder() const { return 0; }
};

using ExceptionListener = std::function<void(const std::string& type, const std::string& message)>;

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current host; asserts in debug builds when there is none.
  static Engine& Current();
  static Engine* TryCurrent();

  const EngineSettings& settings() const { return settings_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Frame loop.
  /// Runs one frame of `frameStep` real seconds.
  void Step();
  void RunFrames(int count);
  /// Runs frames until `seconds` of real time have passed.
  void RunSeconds(double seconds);
  /// Runs frames until `done()` holds (true) or `maxSeconds` of real time pass (false).
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Scenes.
  Scene& ActiveScene();
  Scene& PersistentScene() { return *persistent_; }
  /// Holds templates; never runs.
  Scene& AssetScene() { return *assets_; }
  /// Loads a scene by name at the start of the next frame (replacing the loaded ones); unknown: logged.
  /// Every scene change saves the key-value store's pending writes once the old scene is gone, and so
  /// does the host's destruction (a normal shutdown).
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  /// Loads in the background; the scene takes effect at the end of the frame it completes in.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
  /// Loads the active scene again.
  void ReloadActiveScene();
  /// Builds and activates a scene right now (tests and the first load).
  Scene& LoadSceneNow(std::string_view name);

  // Nodes.
  /// Creates a node in the active scene (or under `parent`).
  Node* CreateNode(std::string name, Node* parent = nullptr);
  /// Deep-copies a template's tree; handles pointing inside it are remapped to the copy.
  Node* Instantiate(const Node& original, Node* parent = nullptr);
  Node* Instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent = nullptr);
  /// Destroys at the end of the frame, or once `delay` seconds of game time have passed.
  void Destroy(Node* node, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  /// Destroys at once (hooks included).
  void DestroyNow(Node* node);
  void DestroyNow(Component* component);
  /// Moves a root node (or the root of its tree) to the persistent scene.
  void KeepAcrossScenes(Node* node);
  /// First active node with this name across loaded scenes.
  Node* FindNode(std::string_view name);
  /// First active node across loaded scenes (the active one first, each depth first in hierarchy order)
  /// for which `match` holds; the walk stops there.
  Node* FindActiveNode(const std::function<bool(Node&)>& match);

  /// Look-ups by type across the loaded scenes, in scene and tree order (as Scene::FindAll). Each type's
  /// list is made by one walk the first time it is asked for, then kept up to date as components come
  /// and go and nodes move; whether a node is active is read at each call.
  template <typename T>
  T* FindFirstOfType(bool includeInactive = false) {
    for (const TypeMatch& m : ListOfType<T>().matches) {
      if (includeInactive || m.component->node().activeInHierarchy()) return static_cast<T*>(m.match);
    }
    return nullptr;
  }
  /// The first of them for which `match` holds; nothing is copied. `match` may change the trees: the
  /// walk then goes on through the list as it stands.
  template <typename T, std::predicate<T&> F>
  T* FindFirstOfType(F&& match, bool includeInactive = false) {
    const std::vector<TypeMatch>& matches = ListOfType<T>().matches;
    for (size_t i = 0; i < matches.size(); ++i) {
      const TypeMatch m = matches[i];
      if (!includeInactive && !m.component->node().activeInHierarchy()) continue;
      if (match(*static_cast<T*>(m.match))) return static_cast<T*>(m.match);
    }
    return nullptr;
  }
  template <typename T>
  void FindAllOfType(std::vector<T*>& out, bool includeInactive = false) {
    for (const TypeMatch& m : ListOfType<T>().matches) {
      if (includeInactive || m.component->node().activeInHierarchy()) out.push_back(static_cast<T*>(m.match));
    }
  }
  template <typename T>
  std::vector<T*> FindAllOfType(bool includeInactive = false) {
    std::vector<T*> out;
    FindAllOfType(out, includeInactive);
    return out;
  }
  /// What scene.FindAll finds: for a loaded scene read from the same lists, without a walk.
  template <typename T>
  void FindAllOfType(const Scene& scene, std::vector<T*>& out, bool includeInactive = false) {
    if (!ListsScene(&scene)) return scene.FindAll(out, includeInactive);
    for (const TypeMatch& m : ListOfType<T>().matches) {
      const Node& n = m.component->node();
      if (n.scene() == &scene && (includeInactive || n.activeInHierarchy())) out.push_back(static_cast<T*>(m.match));
    }
  }
  /// The running scenes: the active one first, then the persistent one.
  std::vector<Scene*> LoadedScenes();

  // Systems.
  // Systems are asked for on every frame's paths (a ray, a sound, an agent): each type's system is
  // kept by a number of its own, so a look-up after the first is one index.
  template <typename S>
  S& System() {
    const size_t slot = detail::TypeNumber<detail::TypeFamily::System, S>();
    if (slot < systemSlots_.size() && systemSlots_[slot]) return *static_cast<S*>(systemSlots_[slot]);
    for (auto& entry : systems_) {
      if (entry.type == std::type_index(typeid(S))) return *static_cast<S*>(KeepSlot(slot, entry.system.get()));
    }
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    AddSystem(std::type_index(typeid(S)), std::move(owned));
    KeepSlot(slot, &ref);
    return ref;
  }
  template <typename S>
  S* FindSystem() {
    const size_t slot = detail::TypeNumber<detail::TypeFamily::System, S>();
    if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<S*>(systemSlots_[slot]);
    for (auto& entry : systems_) {
      if (entry.type == std::type_index(typeid(S))) return static_cast<S*>(KeepSlot(slot, entry.system.get()));
    }
    return nullptr;
  }

  // Faults inside hooks.
  void AddExceptionListener(ExceptionListener listener);
  /// Logs an exception thrown inside a hook and tells the listeners; the loop carries on.
  void ReportException(std::exception_ptr error, std::string_view where);

  /// Application focus (OnFocusChanged on every listening component).
  void SetFocus(bool focused);

  // Used by components (see Component.h).
  RoutineHandle StartRoutine(Component& owner, Routine routine, std::string name);
  void StopRoutine(Component& owner, const RoutineHandle& handle);
  void StopRoutines(Component& owner, std::string_view name, bool all);
  void CallLater(Component& owner, std::string_view method, double first, double period);
  void CancelCalls(Component& owner, std::string_view method);
  bool HasPendingCall(const Component& owner, std::string_view method) const;
  void ComponentAttached(Component& component);
  void Refresh(Component& component);
  void ForgetHooks(Component& component);
  void RefreshTree(Node& node);
  /// Takes a component out of the look-ups by type (it is going).
  void Unlist(Component& component);
  /// Puts the look-ups by type right after `node` moved with its subtree (a new parent, place among its
  /// siblings or scene); `from` is the scene it was in.
  void NodeMoved(Node& node, const Scene* from);
  uint64_t currentPhase() const { return phase_; }

  /// Number of components currently in a hook list (for tests and benchmarks).
  size_t HookListSize(Hook hook) const;
  size_t RunningRoutineCount() const;
  size_t PendingCallCount() const;

 private:
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
    int order = 0;
  };
  struct HookList {
    std::vector<Component*> items;
    bool dirty = false;
    size_t holes = 0;
    size_t sorted = 0;  // items[0, sorted) were in execution order after the last sort
  };
  struct DelayedCall {
    double due;
    uint64_t serial;
    Ref<Component> target;
    std::string method;
    double period;  // <= 0: once
  };
  struct PendingDestroy {
    double due;
    ObjectId target;
    bool isNode;
  };
  struct Builder;
  // One component a look-up by type holds, and the same component as the listed type.
  struct TypeMatch {
    Component* component;
    void* match;
  };
  // Every component of one type across the loaded scenes, inactive ones included and those being
  // destroyed left out, in tree order (EngineTypeLists.cpp).
  struct TypeList {
    void* (*cast)(Component&) = nullptr;  // the component as the listed type, or nullptr
    std::vector<TypeMatch> matches;
  };
  template <typename T>
  TypeList& ListOfType() {
    const size_t slot = detail::TypeNumber<detail::TypeFamily::ComponentCast, T>();
    if (slot < typeLists_.size() && typeLists_[slot]) return *typeLists_[slot];
    return MakeTypeList(slot, [](Component& c) -> void* { return ComponentCast<T>(&c); });
  }
  TypeList& MakeTypeList(size_t slot, void* (*cast)(Component&));
  /// Nodes of the active and the persistent scene are listed; templates and other scenes are not.
  bool ListsScene(const Scene* scene) const;
  /// `a` comes before `b` (another node) in tree order across the loaded scenes.
  bool InTreeBefore(const Node& a, const Node& b) const;
  void ListComponent(Component& component);
  /// The components below `node` (itself included) that `cast` takes, in tree order, not those going.
  static void MatchesIn(Node& node, void* (*cast)(Component&), std::vector<Component*>& out);

  /// Makes the host's own systems, each at its place in the frame (EngineSystems.cpp).
  void AddHostSystems();
  template <typename S>
  void AddHostSystem(int order);
  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
  /// Keeps `system` under its type's number (not once the systems are being taken down); returns it.
  EngineSystem* KeepSlot(size_t slot, EngineSystem* system);
  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system, int order);
  void ApplyPendingLoad();
  void AdvanceSceneLoads();
  void ReplaceScenes(const std::string& name);
  void UnloadScene(std::unique_ptr<Scene>& scene);
  /// Writes the key-value store's pending values when it is open (a failure is logged).
  static void SaveStore(std::string_view when);
  void RunFirstFrames();
  void RunFixedSteps();
  void RunHook(Hook hook);
  void RunDelayedCalls();
  void RunRoutines();
  void RunEndOfFrame();
  /// Resumes the routines waiting for `wait` that were suspended before `phase`.
  void ResumeWaiting(WaitKind wait, uint64_t phase);
  void ResumeRoutine(RoutineState& state);
  static void ReleaseOwner(RoutineState& state);
  static void FinishRoutine(RoutineState& state);
  static void EndRoutine(RoutineState& state);
  bool RoutineReady(const RoutineState& state) const;
  void StopRoutinesOfTree(Node& node);
  void ProcessDestroys();
  void Register(Component& c, Hook hook);
  void Unregister(Component& c, Hook hook);
  void SortHookList(HookList& list);
  void DestroyTreeHooks(Node& node);
  static void CollectDoomed(Node& node, std::vector<Ref<Component>>& out);
  void CollectComponents(Node& node, std::vector<Ref<Component>>& out);
  /// Execution order: the type's order, then creation order.
  static bool RunsBefore(const Component* a, const Component* b);
  /// Empties `components` into a list of the live ones, in execution order.
  static std::vector<Ref<Component>> LiveInExecutionOrder(std::vector<Ref<Component>>& components);
  template <typename F>
  void Guard(Component& c, const char* hook, F&& f);
  void WakeDeferred(std::vector<Ref<Component>>& components);
  template <typename F>
  void ForEachSystem(F&& f);

  EngineSettings settings_;
  Clock clock_;
  Engine* previous_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> assets_;
  std::unique_ptr<Scene> active_;
  std::optional<std::string> pendingLoad_;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
  std::vector<SystemEntry> systems_;
  std::vector<EngineSystem*> systemOrder_;
  std::vector<EngineSystem*> systemSlots_;  // by the system type's number
  bool systemsGoing_ = false;
  HookList hooks_[static_cast<int>(Hook::Count)];
  std::vector<Ref<Component>> firstFramePending_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<DelayedCall> calls_;  // min-heap on (due, serial)
  std::vector<PendingDestroy> destroys_;
  std::vector<ExceptionListener> exceptionListeners_;
  int deferWake_ = 0;  // > 0 while a scene or copy is being built
  std::vector<Ref<Component>> deferred_;
  std::vector<std::unique_ptr<TypeList>> typeLists_;  // by the listed type's number
  std::vector<TypeList*> keptLists_;                  // the ones made, in the order they were
  uint64_t serial_ = 0;
  uint64_t arrivals_ = 0;  // components attached and subtrees moved: all that can bring a component into a tree
  uint64_t routineSerial_ = 0;
  uint64_t callSerial_ = 0;
  uint64_t phase_ = 1;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
  double wallStart_ = 0;
};

// Game-facing shortcuts to the current host.
Node* CreateNode(std::string name, Node* parent = nullptr);
Node* Instantiate(const Node& original, Node* parent = nullptr);
Node* Instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent = nullptr);
void Destroy(Node* node, float delay = 0);
void Destroy(Component* component, float delay = 0);
void KeepAcrossScenes(Node* node);
Node* FindNode(std::string_view name);
template <typename T>
T* FindFirstOfType(bool includeInactive = false) {
  return Engine::Current().FindFirstOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindAllOfType(bool includeInactive = false) {
  return Engine::Current().FindAllOfType<T>(includeInactive);
}

/// Scene loading for game code.
struct Scenes {
  static bool Load(std::string_view name);
  static bool Load(int buildIndex);
  static std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
  static std::shared_ptr<SceneLoad> LoadAsync(int buildIndex);
  static void ReloadActive();
  static std::string ActiveName();
  static int ActiveIndex();
  static int CountInBuildOrder();
};

}  // namespace engine
