#pragma once
// What the host's own sources share. Engine's members are implemented by concept: Engine.cpp (the
// host and its frame), EngineScenes.cpp, EngineCopies.cpp, EngineLifecycle.cpp (where components
// stand, and the per-hook lists), EngineRoutines.cpp, EngineCalls.cpp (delayed calls),
// EngineDestroys.cpp and EngineSystems.cpp. Only those include this.
#include <exception>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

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

template <typename F>
void Engine::Guard(Component& c, const char* hook, F&& f) {
  const std::string_view type = c.TypeName();  // the hook may destroy the component
  try {
    f();
  } catch (...) {
    ReportException(std::current_exception(), Concat(type, ".", hook));
  }
}

}  // namespace engine
