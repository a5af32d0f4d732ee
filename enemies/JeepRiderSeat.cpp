/*
 * When the seat is switched on, waits a frame and then points an idle crosshair at the wave's
 * closest enemy.
 */
#include "enemies/JeepRiderSeat.h"

#include "enemies/EnhancedAIShooterWithHealth.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "player/ZRCrossHairController.h"

void JeepRiderSeat::OnEnable() { StartRoutine(AimWhenInPlay()); }

engine::Routine JeepRiderSeat::AimWhenInPlay() {
  co_await engine::NextFrame{};
  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  ZRCrossHairController* crosshair = side ? side->zRCrossHairController.Get() : nullptr;
  // A target the player already has is kept. Otherwise the first living rider with a wave decides,
  // and the search ends there.
  if (!crosshair || crosshair->enemy) co_return;
  for (EnhancedAIShooterWithHealth* rider : node().GetComponentsInChildren<EnhancedAIShooterWithHealth>()) {
    if (ZRWave* wave = rider->waveHandler.Get(); wave && !rider->killed) {
      crosshair->SetEnemy(wave->GetClosestEnemy(), true);
      co_return;
    }
  }
}
