/*
 * Turns accumulated damage into an EnemyDie call on the post's gunner.
 */
#include "enemies/MachineGunCtrl.h"

#include "enemies/FOVDetection.h"

void MachineGunCtrl::ApplyDamage(float damage) {
  if (health <= 0) return;
  health -= damage;
  if (health > 0) return;
  if (::FOVDetection* gunner = FOVDetection.Get()) gunner->EnemyDie();
}
