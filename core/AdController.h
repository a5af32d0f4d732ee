#pragma once
// The ads layer's persistent controller. Its bootstrap step waits 1 s of real time and then raises
// `loadNextScene`, whose handlers (SceneLoadingScript) move on to the next scene of the build order.
#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

/// A list of parameterless handlers, added and removed by id.
class SceneLoadEvent {
 public:
  /// Adds a handler; returns its id.
  int Add(std::function<void()> handler);
  void Remove(int id);
  bool Empty() const { return handlers_.empty(); }
  /// Calls every handler present when the call starts and still present when its turn comes.
  void Raise();

 private:
  std::vector<std::pair<int, std::function<void()>>> handlers_;
  int nextId_ = 1;
};

class AdController : public engine::Component {
  ENGINE_COMPONENT(AdController)
 public:
  /// The latest controller created.
  static inline engine::Ref<AdController> instance;
  /// Raised by the bootstrap step once 1 s of real time has passed.
  static inline SceneLoadEvent loadNextScene;

  void OnCreate() override;

 private:
  engine::Routine Bootstrap();
};
