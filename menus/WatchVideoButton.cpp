#include "menus/WatchVideoButton.h"

#include "engine/Text.h"
#include "engine/ui/Label.h"
#include "menus/RewardGageSystem.h"

void WatchVideoButton::RegisterMethods(engine::MethodTable& m) {
  m.Add("ButtonClickedCallback", &WatchVideoButton::ButtonClickedCallback);
}

void WatchVideoButton::OnFrame() {
  RewardGageSystem* gauge = rewardGage.Get();
  engine::Label* label = coinAmountText.Get();
  if (gauge && label) label->text = engine::ToText(gauge->GetRewardCoins());
}

void WatchVideoButton::ButtonClickedCallback() {
  if (RewardGageSystem* gauge = rewardGage.Get()) gauge->WatchVideoButtonClicked();
}
