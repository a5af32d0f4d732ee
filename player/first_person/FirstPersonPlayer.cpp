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
  if (!hud || hud->UI.size() < 2) return;
  const engine::Node* scope = hud->UI[1].Get();
  if (scope && scope->activeInHierarchy()) hud->zoomOut();
}

void FirstPersonPlayer::ZoomOpened() {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->zoomedIn = true;
}

void FirstPersonPlayer::ZoomClosed(engine::ZoomExit why) {
  if (why == engine::ZoomExit::Toggle) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->zoomedIn = false;
  }
  CloseScope();
}

void FirstPersonPlayer::HitPointsGone() {
  if (engine::KitWeaponSlots* holder = slots.Get()) holder->node().SetActive(false);
  KitPlayer::HitPointsGone();
}

void FirstPersonPlayer::DeathFadeComplete() {
  // The death is a lost level: the HUD's end opens the level-end menu (setting the flag alone would
  // leave the player on a dark screen with nothing to press).
  MConstants::isPlayerWin = false;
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
