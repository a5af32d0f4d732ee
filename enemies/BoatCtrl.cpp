#include "enemies/BoatCtrl.h"

#include "core/MConstants.h"
#include "levels/HudMenuManager.h"

void BoatCtrl::OnFirstFrame() {
  if (MConstants::CurrentLevelNumber == kBoatLevel) return;
  for (const auto& enemy : Boat_Enemy) {
    if (engine::Node* e = enemy.Get()) e->SetActive(false);
  }
  for (const auto& icon : Boat_EnemyIcon) {
    if (engine::MinimapItem* i = icon.Get()) i->Hide();
  }
}

void BoatEscape::OnTriggerBegin(engine::Collider& other) {
  if (!other.node().CompareTag("Boat") || MConstants::isPlayerWin) return;
  // The boat got away: the level is lost through the HUD, which opens the level-end screens (raising
  // the end flag alone would leave the player in a level that can no longer end).
  if (MConstants::isGameOver) return;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) {
    hud->GameOver();
  } else {
    MConstants::isGameOver = true;
  }
}
