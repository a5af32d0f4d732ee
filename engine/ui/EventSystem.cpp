#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/Node.h"

namespace engine {
namespace {

// Handles, so a destroyed event system (or one of an earlier host) simply reads as absent.
std::vector<Ref<EventSystem>>& Enabled() {
  static std::vector<Ref<EventSystem>> list;
  return list;
}

}  // namespace

EventSystem* EventSystem::current() {
  auto& list = Enabled();
  std::erase_if(list, [](const Ref<EventSystem>& e) { return !e; });
  return list.empty() ? nullptr : list.back().Get();
}

void EventSystem::OnEnable() {
  auto& list = Enabled();
  std::erase_if(list, [this](const Ref<EventSystem>& e) { return !e || e.Get() == this; });
  list.emplace_back(this);
}

void EventSystem::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<EventSystem>& e) { return !e || e.Get() == this; });
}

}  // namespace engine
