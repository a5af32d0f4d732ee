#include "engine/kits/firstperson/KitMine.h"

#include "engine/Engine.h"
#include "engine/kits/KitEnemy.h"
#include "engine/kits/firstperson/KitDecalPool.h"
#include "engine/kits/firstperson/KitGame.h"
#include "engine/kits/firstperson/KitPlayer.h"

namespace engine {

void KitMine::ApplyDamage(float amount) {
  if (detonated_) return;
  KitGame::Current().MineDamaged(*this);
  hitPoints -= amount;
  if (hitPoints <= 0) Detonate();
}

void KitMine::Detonate() {
  if (detonated_) return;
  detonated_ = true;
  KitGame::Current().MineDetonating(*this);
  blast.Detonate(*this, transform().position());
  KitDecalPool::ReleaseStuck(node());
  Destroy(&node());
}

void KitMineTrigger::OnTriggerBegin(Collider& other) {
  const Node& who = other.node();
  if (!who.GetComponentInParent<KitPlayer>() && !who.GetComponentInParent<KitEnemy>()) return;
  if (KitMine* mine = GetComponentInParent<KitMine>()) mine->Detonate();
}

}  // namespace engine
