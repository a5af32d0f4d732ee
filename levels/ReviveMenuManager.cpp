/*
 * Holds the game at a crawl from the panel's activation until either answer, both of which close
 * the panel and set the scale to 1.
 */
#include "levels/ReviveMenuManager.h"

#include "engine/Clock.h"
#include "engine/Node.h"
#include "levels/HudMenuManager.h"

void ReviveMenuManager::RegisterMethods(engine::MethodTable& m) {
  m.Add("NoRevive", &ReviveMenuManager::NoRevive);
  m.Add("YesRevive", &ReviveMenuManager::YesRevive);
}

void ReviveMenuManager::OnEnable() { engine::Time::SetTimeScale(kOpenTimeScale); }

void ReviveMenuManager::NoRevive() {
  node().SetActive(false);
  engine::Time::SetTimeScale(1);
  // Comes last, so the HUD ends the level at normal speed.
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->GameOverByNoRevive();
}

void ReviveMenuManager::YesRevive() {
  node().SetActive(false);
  engine::Time::SetTimeScale(1);
}
