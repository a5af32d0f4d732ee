#pragma once
// Base of a component kept across scenes with one instance per type: Instance() finds the active one
// or creates a holder node for it, and a later one destroys itself.
//
//   class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> { ENGINE_COMPONENT(AnalyticsManager) ... };
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"

template <typename T>
class GenericSingletonClass : public engine::Component {
 public:
  /// The recorded instance; else the first active T in the loaded scenes; else a new node named
  /// after T carrying a new T.
  static T* Instance() {
    if (!instance_) {
      if (T* found = engine::FindFirstOfType<T>()) {
        instance_ = found;
      } else {
        engine::Node* holder = engine::CreateNode(std::string(T::StaticTypeName));
        instance_ = holder->AddComponent<T>();
      }
    }
    return instance_.Get();
  }

  /// True once an instance is recorded (without looking for or making one).
  static bool HasInstance() { return static_cast<bool>(instance_); }

  /// A derived type that overrides OnCreate calls this first.
  void OnCreate() override {
    engine::KeepAcrossScenes(&node());
    if (instance_ && instance_.Get() != this) {
      engine::Destroy(&node());
      return;
    }
    instance_ = static_cast<T*>(this);
  }

 private:
  static inline engine::Ref<T> instance_;
};
