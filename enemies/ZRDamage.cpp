/*
 * Ties each hit zone to the enemy above it in the node tree and passes blast damage on to those
 * owners. The owner is looked up on the zone's first frame; while it is empty, DamageZonesInRadius
 * skips the zone and leaves it out of the count.
 */
#include "enemies/ZRDamage.h"

#include <array>
#include <vector>

#include "engine/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void ZRDamage::OnFirstFrame() {
  if (!isStaticEnemy) node().tag = "Flesh";  // selects the blood impact effect
  aIController = node().GetComponentInParent<ZREnemyMain>(true);
  ZREnemyMain* owner = aIController.Get();
  if ((bodyPart == BodyParts::Head || bodyPart == BodyParts::Heart) && owner && owner->enemyType != EnemyType::Boss) {
    damageMultiplier = 2.0f;
  }
}

int ZRDamage::DamageZonesInRadius(engine::Vec3 centre, float radius, float damage) {
  std::array<engine::Collider*, kMaxBlastColliders> found;
  const int count = engine::Physics::OverlapSphere(centre, radius, found);
  // Handles: a kill inside the loop may change the enemy's bodies and colliders.
  std::vector<engine::Ref<engine::Collider>> inReach(found.begin(), found.begin() + count);
  int hurt = 0;
  for (const auto& ref : inReach) {
    engine::Collider* collider = ref.Get();
    ZRDamage* zone = collider ? collider->node().GetComponent<ZRDamage>() : nullptr;
    ZREnemyMain* owner = zone ? zone->aIController.Get() : nullptr;
    if (!owner) continue;
    const engine::Vec3 toward = (collider->node().transform.position() - centre).Normalized();
    // The zone's damageMultiplier plays no part in a blast: with damage 150 and three zones of one
    // enemy in reach, TakeDamage is called three times with 150, head or not.
    owner->TakeDamage(damage, toward, true);
    ++hurt;
  }
  return hurt;
}
