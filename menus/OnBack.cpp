/*
 * Hides one node when enabled and quits the application on Escape, polled each frame.
 */
#include "menus/OnBack.h"

#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/input/Keys.h"

void OnBack::OnEnable() {
  if (back) back->SetActive(false);
}

void OnBack::OnFrame() {
  if (engine::Keys::GetKeyDown(engine::Key::Escape)) engine::Device::Quit();
}
