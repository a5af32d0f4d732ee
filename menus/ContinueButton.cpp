/*
 * Polls the gauge each frame and copies its coins to the label when both are set.
 */
#include "menus/ContinueButton.h"

#include "engine/Text.h"
#include "engine/ui/Label.h"
#include "menus/RewardGageSystem.h"

void ContinueButton::OnFrame() {
  RewardGageSystem* gauge = rewardGage.Get();
  engine::Label* label = coinAmountText.Get();
  if (gauge && label) label->text = engine::ToText(gauge->GetEarnedCoins());
}
