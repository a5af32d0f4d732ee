/*
 * Takes a level from briefing to play. The first frame fills in the texts, switches on the
 * objective view and queues two delayed calls by name; MissionPanelOff later reverses the view,
 * starts the clock and gives control back. HUD, level and managers are looked up again at each
 * step, and the part of an absent one is skipped.
 */
#include "levels/InstructionPanel.h"

#include <string>

#include "core/MConstants.h"
#include "engine/ui/Image.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "player/first_person/InputControl.h"

namespace {

using Mode = MConstants::GAME_MODES;

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

}  // namespace

// CallLater finds TurnOnBeginBtn and CrossHairOff through these strings, so a rename must change
// both places.
void InstructionPanel::RegisterMethods(engine::MethodTable& m) {
  m.Add("TurnOnBeginBtn", &InstructionPanel::TurnOnBeginBtn);
  m.Add("CrossHairOff", &InstructionPanel::CrossHairOff);
  m.Add("MissionPanelOff", &InstructionPanel::MissionPanelOff);
}

Level* InstructionPanel::BriefedLevel() {
  // The expert and flying levels by number, every other mode's current level: the manager's played
  // level is exactly that, and is there in the flying mode too.
  return LevelsManager::Played();
}

void InstructionPanel::OnFirstFrame() {
  Level* level = BriefedLevel();
  if (MConstants::CurrentGameMode == Mode::MODE5_UNDERWATER) {
    if (level) SetShown(level->objectiveCamForFishes, true);
    SetShown(objectiveCameraThings, false);
  } else {
    SetShown(objectiveCameraThings, true);
  }
  SetShown(beginBtn, false);
  CallLater("TurnOnBeginBtn", kBeginButtonDelay);
  if (engine::Label* label = missionInfo.Get()) label->text = level ? level->missionStatement : std::string();
  if (engine::Label* label = reward.Get()) label->text = std::to_string(MConstants::rewardGold);
  // The crosshair is due off no later than the begin button appears. With a longer delay than the
  // button's, a quick tap could show the crosshair before this call hides it again.
  CallLater("CrossHairOff", kCrossHairOffDelay);
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->IndicatorCanvas, false);
}

void InstructionPanel::TurnOnBeginBtn() { SetShown(beginBtn, true); }

void InstructionPanel::CrossHairOff() {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->Croshair, false);
}

void InstructionPanel::MissionPanelOff() {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  MConstants::StartTimer = true;
  if (hud) SetShown(hud->Croshair, true);
  SetShown(objectiveCameraThings, false);
  if (Level* level = BriefedLevel()) SetShown(level->objectiveCamForFishes, false);
  // Brings back the weapon camera, body and HUD read-outs, and in a hunt-attack level starts
  // provoking the animals.
  if (LevelsManager* manager = LevelsManager::instance.Get()) manager->EndObjectiveCamera();
  if (hud) hud->CheckTutorials();
  if (hud && MConstants::CurrentGameMode == Mode::MODE1) {
    SetShown(hud->pauseBtn, true);
    if (engine::Image* thermal = hud->thermalViewButton.Get()) {
      // Level 4 hides the button, level 5 is the first to show it.
      thermal->node().SetActive(MConstants::CurrentLevelNumber > kLastLevelWithoutThermal);
    }
  }
  node().SetActive(false);
  if (hud) SetShown(hud->IndicatorCanvas, true);
  if (InputControl* input = InputControl::instance.Get()) {
    input->toggleCameraDown = true;
    input->toggleCameraHold = true;
  }
}
