#include "levels/InstructionText.h"

#include "levels/HudMenuManager.h"

void InstructionText::RegisterMethods(engine::MethodTable& m) { m.Add("ShowMessageText", &InstructionText::ShowMessageText); }

void InstructionText::OnFirstFrame() {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) InstrutionImage = hud->InstrutionImage;
}

void InstructionText::OnEnable() {
  if (!IsTexttype) {
    StartRoutine("ShowMessageText");
    return;
  }
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (!hud) return;
  if (engine::Label* line = hud->MissionStatmentText.Get()) line->text = MissionStatment;
  if (engine::Node* panel = hud->missionInfoPanel.Get()) panel->SetActive(true);
}

engine::Routine InstructionText::ShowMessageText() {
  co_await engine::Seconds(kPictureDelay);
  // Read after the wait: on the first enabling the image is taken on the first frame, after this
  // sequence has started.
  if (engine::Image* image = InstrutionImage.Get()) {
    image->sprite = SpriteToDisplay;
    image->node().SetActive(true);
  }
  co_await engine::Seconds(kPictureSeconds);
  if (engine::Image* image = InstrutionImage.Get()) image->node().SetActive(false);
}
