#include "engine/kits/KitEnemy.h"

#include "engine/Engine.h"

namespace engine {

void KitDamage::ApplyDamage(float amount) {
  if (dead_) return;
  hitPoints -= amount;
  if (hitPoints > 0) return;
  dead_ = true;
  if (Node* item = dropItem.Get()) {
    Node* copy = Instantiate(*item, transform().position(), item->transform.rotation());
    copy->SetActive(true);
    dropped_ = copy;
  }
}

}  // namespace engine
