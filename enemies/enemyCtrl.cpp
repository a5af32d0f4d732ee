/*
 * Passes an enemy's death on to the level's counters. EnemyKilled reports to the HUD,
 * EnemyKilledInWave to the wave sequencer, and both are registered by name so that they can be
 * bound to a death event.
 */
#include "enemies/enemyCtrl.h"

#include "core/MConstants.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "levels/HudMenuManager.h"
#include "levels/SpawnerCtrl.h"

void enemyCtrl::RegisterMethods(engine::MethodTable& m) {
  m.Add("EnemyKilled", &enemyCtrl::EnemyKilled);
  m.Add("EnemyKilledInWave", &enemyCtrl::EnemyKilledInWave);
}

void enemyCtrl::OnFirstFrame() {
  if (!MMIcon) MMIcon = node().GetComponentInChildren<engine::MinimapItem>(true);
}

void enemyCtrl::HideIcon() {
  if (engine::MinimapItem* icon = MMIcon.Get()) icon->Hide();
}

void enemyCtrl::EnemyKilled() {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnemyKilled();
  HideIcon();
}

void enemyCtrl::EnemyKilledInWave() {
  if (SpawnerCtrl* spawner = SpawnerCtrl::instance.Get()) {
    spawner->Count += 1;
  } else {
    engine::Log::Error("enemyCtrl ", node().Path(), ": no wave sequencer to count the kill");
  }
  // In the other modes only the sequencer's count changes here: the HUD is not told and the icon
  // is left alone.
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::SURVIVAL_MODE) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnemyKilled();
    HideIcon();
  }
}
