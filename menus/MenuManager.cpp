/*
 * Polls Escape, the device's back key, each frame to quit, and registers two methods by name that
 * each load a fixed scene.
 */
#include "menus/MenuManager.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/input/Keys.h"

void MenuManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("playCarScene", &MenuManager::playCarScene);
  m.Add("playBikeScene", &MenuManager::playBikeScene);
}

void MenuManager::OnFrame() {
  if (engine::Keys::GetKeyDown(engine::Key::Escape)) engine::Device::Quit();
}

void MenuManager::playCarScene() { engine::Scenes::Load("Race_Track_01"); }
void MenuManager::playBikeScene() { engine::Scenes::Load("Race_Track_02-2"); }
