/*
 * Switches two nodes to make a two-step prompt, starting over at the first step each time the
 * component is enabled. The handlers, registered by name, either move to the second step or hide
 * the whole node. Two of the three exits also set a flag in the player record.
 */
#include "menus/RateUIMenuManager.h"

#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "engine/Device.h"

namespace {

void SetShown(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

void MarkAnswered() {
  if (PlayerDataController* holder = PlayerDataController::Instance.Get()) holder->playerData.isRateUSDone = true;
}

}  // namespace

void RateUIMenuManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("enjoyingGame", &RateUIMenuManager::enjoyingGame);
  m.Add("closeRateUs", &RateUIMenuManager::closeRateUs);
  m.Add("RateUSURL", &RateUIMenuManager::RateUSURL);
  m.Add("NeverShoRateUS", &RateUIMenuManager::NeverShoRateUS);
}

void RateUIMenuManager::OnEnable() {
  SetShown(UI1, true);
  SetShown(UI2, false);
}

void RateUIMenuManager::enjoyingGame() {
  SetShown(UI1, false);
  SetShown(UI2, true);
}

// Leaves isRateUSDone as it was, so closing this way does not count as an answer.
void RateUIMenuManager::closeRateUs() { node().SetActive(false); }

void RateUIMenuManager::RateUSURL() {
  node().SetActive(false);
  engine::Device::OpenUrl(MConstants::RATE_US);
  MarkAnswered();
}

void RateUIMenuManager::NeverShoRateUS() {
  node().SetActive(false);
  MarkAnswered();
}
