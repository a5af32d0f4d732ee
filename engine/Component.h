#pragma once
// Component: the base of every piece of behaviour on a node.
//
// Hooks, and what exists when each runs:
// - OnCreate:     once, when the node is first active (inside Instantiate / SetActive / scene load).
//                 Other components of a loading scene or copied tree may not have had theirs yet.
// - OnEnable:     each time the component becomes active and enabled; right after OnCreate the first time.
// - OnFirstFrame: once, at the start of the first frame in which it is active and enabled, before any
//                 OnFrame. Every component of a loaded scene has had OnCreate/OnEnable by then.
// - OnFrame / OnFixedStep / OnLateFrame: every frame / fixed step / late phase while active and enabled.
// - OnDisable:    when it stops being active and enabled (also before OnDestroy).
// - OnDestroy:    once, when it or its node is destroyed (if it ever had OnCreate).
// - OnTrigger* / OnContactBegin: after a physics step, from the collected list.
// - OnIKPass:     during animation evaluation, on components of an animated node.
// - OnImageEffect: from the camera that draws, on components of its node.
// - OnFocusChanged: when the application gains or loses focus.
//
// A component sits in a per-frame list only while it overrides that hook and is active and enabled,
// so components without per-frame work cost nothing per frame.
//
// Declare a component type with ENGINE_COMPONENT(Type) at the top of its class body. Methods that
// scenes, animation events and delayed calls name are listed in a static RegisterMethods(MethodTable&).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/TypeNumber.h"

namespace engine {

class Node;
class Transform;
class Component;
class Engine;
class Collider;
struct Contact;
class RenderTexture;

/// Argument of a method called by name: none, int, float, text or bool.
using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;

/// The methods of one component type that can be called by name.
class MethodTable {
 public:
  using Call = std::function<void(Component&, const MethodArg&)>;
  using Start = std::function<Routine(Component&, const MethodArg&)>;

  struct Entry {
    Call call;    // plain method
    Start start;  // routine method (started when called by name)
  };

  template <typename C>
  void Add(std::string name, void (C::*method)()) {
    entries_[std::move(name)].call = [method](Component& c, const MethodArg&) { (static_cast<C&>(c).*method)(); };
  }
  template <typename C, typename A>
  void Add(std::string name, void (C::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    entries_[std::move(name)].call = [method](Component& c, const MethodArg& a) {
      (static_cast<C&>(c).*method)(ConvertArg<Arg>(a));
    };
  }
  template <typename C>
  void Add(std::string name, Routine (C::*method)()) {
    entries_[std::move(name)].start = [method](Component& c, const MethodArg&) {
      return (static_cast<C&>(c).*method)();
    };
  }
  template <typename C, typename A>
  void Add(std::string name, Routine (C::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    entries_[std::move(name)].start = [method](Component& c, const MethodArg& a) {
      return (static_cast<C&>(c).*method)(ConvertArg<Arg>(a));
    };
  }

  const Entry* Find(std::string_view name) const {
    auto it = entries_.find(name);  // by the view itself: a call by name builds no string
    return it == entries_.end() ? nullptr : &it->second;
  }

  template <typename T>
  static T ConvertArg(const MethodArg& a) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
      if (auto* s = std::get_if<std::string>(&a)) return T(*s);
      return T();
    } else if constexpr (std::is_same_v<T, bool>) {
      if (auto* b = std::get_if<bool>(&a)) return *b;
      if (auto* i = std::get_if<int>(&a)) return *i != 0;
      return false;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      if (auto* i = std::get_if<int>(&a)) return static_cast<T>(*i);
      if (auto* f = std::get_if<float>(&a)) return static_cast<T>(*f);
      if (auto* b = std::get_if<bool>(&a)) return static_cast<T>(*b ? 1 : 0);
      return T{};
    } else {
      static_assert(sizeof(T) == 0, "methods called by name take no argument, or an int, float, text or bool");
    }
  }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> entries_;
};

/// Per-frame hook lists a component can sit in.
enum class Hook : uint8_t { FixedStep, Frame, LateFrame, FocusChanged, Count };

/// Static facts about one component type.
struct ComponentType {
  std::string_view name;
  int executionOrder = 0;  ///< lower runs first within a phase
  uint32_t hookMask = 0;   ///< bit per Hook the type overrides
  bool ikPass = false;     ///< the type overrides OnIKPass
  MethodTable methods;
  const std::type_info* info = nullptr;  ///< the type itself (a subclass without its own declaration differs)
  /// What a cast of a component of exactly this type to each type asked for gives, by the asked type's
  /// number (see ComponentCast): unknown yet, none, or the offset of that base in the object.
  mutable std::vector<int32_t> casts;

  template <typename T>
  static const ComponentType& Of();
};

class Component : public Object {
 public:
  /// Default execution order; a type shadows it with its own `static constexpr int ExecutionOrder`.
  static constexpr int ExecutionOrder = 0;
  static constexpr std::string_view StaticTypeName = "Component";
  static void RegisterMethods(MethodTable&) {}

  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual const ComponentType& Type() const = 0;

  Node& node() const { return *node_; }
  Transform& transform() const;
  /// The node's name.
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// True while the node is active in the tree and this component is enabled (and not being destroyed).
  bool isActiveAndEnabled() const { return live_; }

  // Look-ups on the node, its parents and its children.
  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Routines.
  RoutineHandle StartRoutine(Routine routine);
  /// Starts a routine method registered under `name`; an unknown name is a logged error.
  RoutineHandle StartRoutine(std::string_view name, const MethodArg& arg = {});
  void StopRoutine(const RoutineHandle& handle);
  /// Stops the routines started by this name.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // Delayed calls of a registered method, in game time. They survive deactivation and die with the node.
  void CallLater(std::string_view method, float seconds);
  void CallRepeating(std::string_view method, float firstSeconds, float periodSeconds);
  /// Cancels this component's pending calls (of one method, or all when `method` is empty).
  void CancelCalls(std::string_view method = {});
  bool HasPendingCall(std::string_view method = {}) const;

  /// Calls a registered method of this component by name; false (and a logged error) when unknown.
  bool Invoke(std::string_view method, const MethodArg& arg = {});

  // Hooks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerBegin(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerEnd(Collider&) {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnIKPass(int /*layer*/) {}
  virtual void OnImageEffect(RenderTexture& /*source*/, RenderTexture& /*destination*/) {}
  virtual void OnFocusChanged(bool /*focused*/) {}

 private:
  friend class Node;
  friend class Engine;
  friend struct RoutineState;

  Node* node_ = nullptr;
  Engine* host_ = nullptr;
  bool enabled_ = true;
  bool deferred_ = false;  // waiting for its scene or copied tree to finish building
  // Lifecycle state, owned by the host.
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool firstFramePending_ = false;
  uint64_t serial_ = 0;  // creation order
  int hookSlot_[static_cast<int>(Hook::Count)] = {-1, -1, -1, -1};
  int routineCount_ = 0;
  int pendingCalls_ = 0;
  int listedIn_ = 0;  // look-ups by type that hold it
};

namespace detail {
constexpr int32_t kCastUnknown = INT32_MIN;
constexpr int32_t kCastNone = INT32_MIN + 1;
}  // namespace detail

/// dynamic_cast<T*>(component), with the answer kept per component type: the first cast of a type to T
/// asks the language, later ones read the kept offset. The same answer, without walking the class
/// tree and comparing type names on every look-up.
template <typename T>
T* ComponentCast(Component* component) {
  if (!component) return nullptr;
  const ComponentType& type = component->Type();
  if (type.info != &typeid(*component)) return dynamic_cast<T*>(component);
  const size_t target = detail::TypeNumber<detail::TypeFamily::ComponentCast, T>();
  if (target >= type.casts.size()) type.casts.resize(target + 1, detail::kCastUnknown);
  int32_t& kept = type.casts[target];
  if (kept == detail::kCastUnknown) {
    T* cast = dynamic_cast<T*>(component);
    kept = cast ? static_cast<int32_t>(reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component))
                : detail::kCastNone;
    return cast;
  }
  if (kept == detail::kCastNone) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + kept);
}

template <typename T>
const ComponentType& ComponentType::Of() {
  static const ComponentType type = [] {
    ComponentType t;
    t.name = T::StaticTypeName;
    t.info = &typeid(T);
    t.executionOrder = T::ExecutionOrder;
    auto bit = [](Hook h) { return 1u << static_cast<int>(h); };
    if (!std::is_same_v<decltype(&T::OnFixedStep), void (Component::*)()>) t.hookMask |= bit(Hook::FixedStep);
    if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) t.hookMask |= bit(Hook::Frame);
    if (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) t.hookMask |= bit(Hook::LateFrame);
    if (!std::is_same_v<decltype(&T::OnFocusChanged), void (Component::*)(bool)>)
      t.hookMask |= bit(Hook::FocusChanged);
    t.ikPass = !std::is_same_v<decltype(&T::OnIKPass), void (Component::*)(int)>;
    T::RegisterMethods(t.methods);
    return t;
  }();
  return type;
}

}  // namespace engine

/// Declares a component type: its name, its type facts and its copy for Instantiate.
#define ENGINE_COMPONENT(T)                                                                    \
 public:                                                                                       \
  friend struct ::engine::ComponentType;                                                       \
  static constexpr std::string_view StaticTypeName = #T;                                       \
  std::string_view TypeName() const override { return StaticTypeName; }                        \
  const ::engine::ComponentType& Type() const override { return ::engine::ComponentType::Of<T>(); } \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<T>(*this); }
