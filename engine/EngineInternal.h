#pragma once
// What the host's own sources share. Engine's members are implemented by concept: Engine.cpp (the
// host and its frame), EngineScenes.cpp, EngineCopies.cpp, EngineLifecycle.cpp (where components
// stand, and the per-hook lists), EngineRoutines.cpp, EngineCalls.cpp (delayed calls),
// EngineDestroys.cpp, EngineTypeLists.cpp (look-ups by type) and EngineSystems.cpp. Only those include this.
#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

template <typename F>
void Engine::ForEachSystem(F&& f) {
  for (size_t i = 0; i < systemOrder_.size(); ++i) {
    EngineSystem* system = systemOrder_[i];
    try {
      f(*system);
    } catch (...) {
      ReportException(std::current_exception(), "host system");
    }
    // A system made during the call takes its place by order: one placed before this system waits for
    // the next pass, one placed after it runs in this one, and none runs twice.
    if (systemOrder_[i] != system) {
      i = static_cast<size_t>(std::find(systemOrder_.begin(), systemOrder_.end(), system) - systemOrder_.begin());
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
