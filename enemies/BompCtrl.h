#pragma once
// The thrown bomb of the fruit and bomb thrower: it vanishes after its lifetime, and a hit on it
// blows it up (its mesh and collider go, its spark gives way to the explosion).
#include "engine/Component.h"
#include "engine/Node.h"
#include <vector>

#include "engine/Object.h"
#include "engine/rendering/Material.h"

class BompCtrl : public engine::Component {
  ENGINE_COMPONENT(BompCtrl)
 public:
  engine::Ref<engine::Node> Explosion;
  engine::Ref<engine::Node> Spark;

  static void RegisterMethods(engine::MethodTable& m);

  /// Hides the bomb `Duration` seconds from now.
  void DestroyMango(float Duration);
  /// The blast (the amount does not matter).
  void ApplyDamage(float damageAmt);
  void DeActivate();
};

/// The plane story scene: while it is on, the plane darkens over 4 s, the story camera shows and the
/// listed objects are hidden; the shared plane material is white again once it goes.
class AirPlanCtrl : public engine::Component {
  ENGINE_COMPONENT(AirPlanCtrl)
 public:
  static constexpr float kDarkenSeconds = 4.0f;

  std::vector<engine::Ref<engine::Node>> SocideBommber;  ///< kept for scenes; nothing reads it
  std::vector<engine::Ref<engine::Node>> ObjectsToDisable;
  engine::Ref<engine::Node> StoryCamera;
  engine::MaterialRef planeMaterial;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};
