#pragma once
// A hit zone on a collider of an enemy's body. The caller multiplies its weapon damage by the zone's
// multiplier (2 on head and heart, except on bosses) and hands it to the owner's TakeDamage. Blasts hurt
// every zone in their reach, each one once.
#include "enemies/ZREnemyMain.h"
#include "engine/Component.h"
#include "engine/Math.h"

class ZRDamage : public engine::Component {
  ENGINE_COMPONENT(ZRDamage)
 public:
  enum class BodyParts : int { Body = 0, Head = 1, Heart = 2, Lung = 3 };

  BodyParts bodyPart = BodyParts::Body;
  engine::Ref<ZREnemyMain> aIController;  ///< owner, found on the zone's first frame
  float damageMultiplier = 1.0f;
  bool isStaticEnemy = false;  ///< zone of a stationary target: keeps its own tag

  void OnFirstFrame() override;

  /// Most colliders one blast looks at.
  static constexpr int kMaxBlastColliders = 256;
  /// A blast at `centre`: the owner of every zone whose collider lies within `radius` (metres, any
  /// layer) takes `damage`, with the unit direction from the centre toward the zone and the explosive
  /// flag; an enemy with several zones in reach is hurt once per zone. Returns the zones hurt.
  static int DamageZonesInRadius(engine::Vec3 centre, float radius, float damage);
};
