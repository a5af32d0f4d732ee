#include "enemies/ZRStaticEnemy.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "levels/HudMenuManager.h"
#include "levels/ZRWave.h"

void ZRStaticEnemy::OnFirstFrame() {
  // The first frame comes after every wave of the level has made its lists, so the join is kept.
  if (ZRWave* w = wave.Get()) {
    w->AddEnemy(this);
  } else {
    engine::Log::Error("ZRStaticEnemy ", node().Path(), " has no wave");
  }
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->RegisteredEnemyToKill += 1;
}

void ZRStaticEnemy::OnFrame() {
  if (isReactingToHit && engine::Time::time() > lastHitTime + kHitReactionSeconds) {
    isReactingToHit = false;
    if (engine::Animator* a = animator.Get()) a->SetBool("IsHit", false);
  }
}

void ZRStaticEnemy::TakeDamage(float damage, engine::Vec3 /*hitPoint*/, bool /*explosiveForce*/) {
  if (killed) return;
  currentHealth -= damage;
  lastHitTime = engine::Time::time();
  if (!isReactingToHit) {
    isReactingToHit = true;
    if (engine::Animator* a = animator.Get()) a->SetBool("IsHit", true);
  }
  const bool alive = currentHealth > 0;
  if (engine::Node* bg = healthBarBg.Get()) bg->SetActive(alive);
  if (alive) {
    if (engine::Image* fill = healthBarImage.Get()) fill->SetFillAmount(maxHealth > 0 ? currentHealth / maxHealth : 0);
    return;
  }
  killed = true;
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Dead");
  // The wave hears of the death before the HUD, which may end the level.
  if (ZRWave* w = wave.Get()) w->RemoveEnemy(this);
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnemyKilled();
}
