/*
 * Reacts to objects entering the player's trigger. The weapon and health checks are independent,
 * so the wait between weapons does not hold back health.
 */
#include "player/first_person/GunPickup.h"

#include "engine/Clock.h"
#include "engine/kits/firstperson/KitHealthPickup.h"
#include "engine/physics/Collider.h"
#include "levels/HudMenuManager.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/WeaponPickup.h"

void GunPickup::OnTriggerBegin(engine::Collider& other) {
  engine::Node& object = other.node();
  if (auto* weapon = object.GetComponent<WeaponPickup>()) {
    const float now = engine::Time::time();
    // After a pickup at 10 s, one at 11.5 s is ignored and one at 12 s is taken.
    if (now - picktime >= kPickInterval) {
      picktime = now;
      weapon->PickUpItem();
    }
  }
  if (auto* health = object.GetComponent<engine::KitHealthPickup>()) {
    HudMenuManager* hud = HudMenuManager::instance.Get();
    // The HUD's player is preferred, with the scene instance as the fallback.
    FirstPersonPlayer* player = hud && hud->player ? hud->player.Get() : FirstPersonPlayer::instance.Get();
    if (player) health->GiveTo(*player);
  }
}
