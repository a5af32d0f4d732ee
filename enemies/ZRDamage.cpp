#include "enemies/ZRDamage.h"

#include "engine/Node.h"

void ZRDamage::OnFirstFrame() {
  if (!isStaticEnemy) node().tag = "Flesh";  // selects the blood impact effect
  aIController = node().GetComponentInParent<ZREnemyMain>(true);
  ZREnemyMain* owner = aIController.Get();
  if ((bodyPart == BodyParts::Head || bodyPart == BodyParts::Heart) && owner && owner->enemyType != EnemyType::Boss) {
    damageMultiplier = 2.0f;
  }
}
