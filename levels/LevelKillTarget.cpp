/*
 * Runs at each enabling of the level object; if the level component or the HUD is absent, it logs
 * an error and leaves the old target.
 */
#include "levels/LevelKillTarget.h"

#include "engine/Log.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"

void LevelKillTarget::OnEnable() {
  const Level* level = GetComponent<Level>();
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (!level || !hud) {
    engine::Log::Error("LevelKillTarget ", name(), ": needs its level and the scene's HUD");
    return;
  }
  hud->RegisteredEnemyToKill = level->RegisterEnemyToKill;
}
