/*
 * Puts the gauge's current coin offer into the label on every frame and lets the button be pressed
 * only until payment starts; a click is passed on to the gauge. Without a gauge, label and button
 * stay as they are.
 */
#include "menus/WatchVideoButton.h"

#include "engine/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "menus/RewardGageSystem.h"

void WatchVideoButton::RegisterMethods(engine::MethodTable& m) {
  m.Add("ButtonClickedCallback", &WatchVideoButton::ButtonClickedCallback);
}

void WatchVideoButton::OnFrame() {
  RewardGageSystem* gauge = rewardGage.Get();
  if (!gauge) return;
  if (engine::Label* label = coinAmountText.Get()) label->text = engine::ToText(gauge->GetRewardCoins());
  // Once the gauge pays, a video could pay nothing more: the button greys out.
  if (auto* button = GetComponent<engine::Button>()) button->interactable = !gauge->paymentStarted();
}

void WatchVideoButton::ButtonClickedCallback() {
  if (RewardGageSystem* gauge = rewardGage.Get()) gauge->WatchVideoButtonClicked();
}
