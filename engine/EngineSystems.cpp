#include "engine/Engine.h"

#include <algorithm>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Ui.h"

namespace engine {

// The host's own systems are made with the host, so their order in each phase is the one below
// whichever of them the game reaches first, and a scene's navigation is baked as the scene loads
// rather than inside the first hook that walks it. Lower runs first; the kits made on demand take
// their own places between them (analytics -200, the main-thread dispatcher -100, ads -50, asset
// loads 20), and a system of equal order runs in the order it was made.
void Engine::AddHostSystems() {
  AddHostSystem<InputSystem>(-1000);    // start of frame: this frame's input, before anything reads it
  AddHostSystem<AudioSystem>(10);       // start of frame: nodes of finished one-shot sounds go
  AddHostSystem<PhysicsWorld>(30);      // each fixed step: the world steps, then its callbacks
  AddHostSystem<TweenSystem>(40);       // after OnFrame: tweens move things...
  AddHostSystem<NavigationSystem>(50);  // ...then agents walk; bakes each scene as it loads
  AddHostSystem<AnimationSystem>(60);   // animation evaluation and the IK pass
  AddHostSystem<UiSettings>(70);        // layout counters; no phase of its own
  AddHostSystem<GraphicsSystem>(100);   // after OnLateFrame: particles, cameras' image effects
}

template <typename S>
void Engine::AddHostSystem(int order) {
  AddSystem(std::type_index(typeid(S)), std::make_unique<S>(*this), order);
}

EngineSystem* Engine::KeepSlot(size_t slot, EngineSystem* system) {
  if (systemsGoing_ || !system) return system;
  if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
  systemSlots_[slot] = system;
  return system;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  const int order = system->SystemOrder();
  AddSystem(type, std::move(system), order);
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system, int order) {
  systems_.push_back({type, std::move(system), order});
  std::vector<const SystemEntry*> byOrder;
  for (const SystemEntry& e : systems_) byOrder.push_back(&e);
  std::stable_sort(byOrder.begin(), byOrder.end(),
                   [](const SystemEntry* a, const SystemEntry* b) { return a->order < b->order; });
  systemOrder_.clear();
  for (const SystemEntry* e : byOrder) systemOrder_.push_back(e->system.get());
}

}  // namespace engine
