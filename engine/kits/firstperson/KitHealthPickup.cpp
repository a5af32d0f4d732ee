#include "engine/kits/firstperson/KitHealthPickup.h"

#include "engine/Engine.h"
#include "engine/kits/firstperson/KitDecalPool.h"
#include "engine/kits/firstperson/KitGame.h"
#include "engine/kits/firstperson/KitPlayer.h"

namespace engine {

void KitHealthPickup::OnCreate() { KitGame::Current().HealthPickupCreated(*this); }

bool KitHealthPickup::GiveTo(KitPlayer& player) {
  if (!player.HealPlayer(healthToAdd)) {
    if (fullSound) AudioSource::PlayClipAtPoint(fullSound, transform().position());
    return false;
  }
  if (pickupSound) AudioSource::PlayClipAtPoint(pickupSound, transform().position());
  if (removeOnUse) {
    KitDecalPool::ReleaseStuck(node());
    Destroy(&node());
  }
  return true;
}

}  // namespace engine
