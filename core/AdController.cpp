#include "core/AdController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

int SceneLoadEvent::Add(std::function<void()> handler) {
  const int id = nextId_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void SceneLoadEvent::Remove(int id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void SceneLoadEvent::Raise() {
  const auto snapshot = handlers_;  // a handler may remove itself or others
  for (const auto& [id, handler] : snapshot) {
    const bool present = std::any_of(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h.first == id; });
    if (present && handler) handler();
  }
}

void AdController::OnCreate() {
  instance = this;
  engine::KeepAcrossScenes(&node());
  StartRoutine(Bootstrap());
}

engine::Routine AdController::Bootstrap() {
  co_await engine::RealSeconds(1);
  if (!loadNextScene.Empty()) {
    loadNextScene.Raise();
  } else {
    engine::Log::Error("You might haven't written code for scene loading in PluginCallBackManager like I did in SceneLoadingScript.");
    engine::Log::Error("-> Add SceneLoadingScript Logic in PluginCallBackManager");
  }
  co_await engine::RealSeconds(2);
}
