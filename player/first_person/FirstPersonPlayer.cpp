#include "player/first_person/FirstPersonPlayer.h"

#include <memory>

#include "core/MConstants.h"
#include "engine/Node.h"
#include "engine/kits/firstperson/KitGame.h"
#include "engine/kits/firstperson/KitWeaponSlots.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonKitHooks.h"

namespace {

// The game's hooks into the kit's enemies, pickups, mines and body are in place for the whole process
// wherever the first-person player is linked in.
const bool kHooksInstalled = [] {
  engine::KitGame::Install(std::make_unique<FirstPersonKitHooks>());
  return true;
}();

// The HUD's scope overlay (its UI entry 1), or nullptr.
engine::Node* ScopeOverlay(HudMenuManager* hud) { return hud && hud->UI.size() >= 2 ? hud->UI[1].Get() : nullptr; }

}  // namespace

void FirstPersonPlayer::RegisterMethods(engine::MethodTable& m) {
  KitPlayer::RegisterMethods(m);
  m.Add("HideFade", &FirstPersonPlayer::HideFade);
}

void FirstPersonPlayer::OnCreate() {
  KitPlayer::OnCreate();
  instance = this;
}

void FirstPersonPlayer::CloseScope() {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  const engine::Node* scope = ScopeOverlay(hud);
  if (scope && scope->activeInHierarchy()) hud->zoomOut();
}

void FirstPersonPlayer::ZoomOpened() {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (!hud) return;
  hud->zoomedIn = true;
  if (engine::Node* scope = ScopeOverlay(hud)) scope->SetActive(true);
}

void FirstPersonPlayer::ZoomClosed(engine::ZoomExit why) {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (hud && why == engine::ZoomExit::Toggle) hud->zoomedIn = false;
  CloseScope();
  // The overlay goes with the zoom (after the scope state was closed on its account).
  if (engine::Node* scope = ScopeOverlay(HudMenuManager::instance.Get())) scope->SetActive(false);
}

void FirstPersonPlayer::HitPointsGone() {
  if (engine::KitWeaponSlots* holder = slots.Get()) holder->node().SetActive(false);
  KitPlayer::HitPointsGone();
}

void FirstPersonPlayer::DeathFadeComplete() {
  // The death is a lost level: the HUD's end opens the level-end menu (setting the flag alone would
  // leave the player on a dark screen with nothing to press). A level that has ended keeps its result.
  if (!MConstants::isGameOver) MConstants::isPlayerWin = false;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) {
    hud->GameOver();
  } else {
    MConstants::isGameOver = true;
  }
  CallLater("HideFade", kFadeHideDelay);
}

void FirstPersonPlayer::HideFade() {
  if (engine::Node* fade = fadeObj.Get()) fade->SetActive(false);
}
