/*
 * Finds the run button by name and the joystick through the levels manager, once, and skips
 * whichever is absent.
 */
#include "levels/SniperMission.h"

#include "engine/Engine.h"
#include "engine/input/TouchJoystick.h"
#include "levels/LevelsManager.h"

void SniperMission::OnFirstFrame() {
  RunButton = engine::FindNode(kRunButtonName);
  LevelsManager* levels = LevelsManager::instance.Get();
  const engine::TouchJoystick* stick = levels ? levels->touchjoyStick.Get() : nullptr;
  JoyStick = stick ? stick->node().parent() : nullptr;
  if (engine::Node* n = RunButton.Get()) n->SetActive(false);
  if (engine::Node* n = JoyStick.Get()) n->SetActive(false);
}

// Acts only in a frame that finds the button active; the joystick is not checked again.
void SniperMission::OnFrame() {
  if (engine::Node* n = RunButton.Get(); n && n->activeSelf()) n->SetActive(false);
}
