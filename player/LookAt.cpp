/*
 * Aims at the last bullet's target on creation, then activates the bullet and schedules its own
 * removal on the first frame.
 */
#include "player/LookAt.h"

#include "core/MConstants.h"
#include "engine/Engine.h"
#include "levels/HudMenuManager.h"
#include "player/movebullet.h"

void LookAt::OnCreate() {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) {
    engine::Node* scope = hud->UI.size() > 1 ? hud->UI[1].Get() : nullptr;
    if (scope && scope->activeInHierarchy()) hud->zoomOut();
  }
  // Without a target the object keeps the rotation it was created with.
  if (engine::Node* target = MConstants::LastBulletTarget.Get()) transform().LookAt(target->transform.position());
}

void LookAt::OnFirstFrame() {
  if (engine::Node* bullet = Lastbullet.Get()) bullet->SetActive(true);
  // Destroys the whole node, not just this component.
  engine::Destroy(&node(), kLifetime);
}

movebullet* LookAt::Bullet() const {
  engine::Node* bullet = Lastbullet.Get();
  return bullet ? bullet->GetComponent<movebullet>() : nullptr;
}
