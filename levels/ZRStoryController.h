#pragma once
// A level's story cut-scene that fails the level: a trigger on an animal's path. The first animal to
// walk into it is stopped and the game cuts from the gameplay view to the story camera while the story
// rig plays its animation; at the animation's first event the animal vanishes and an enemy stands in
// its place, at its last the view comes back and the level is lost ("Animal Escaped In front Of Your
// Eyes"). A level that has already ended by then keeps its result, and its end screens keep the
// screen: the gameplay camera and controls are left as the end left them.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class AnimalController;

class ZRStoryController : public engine::Component {
  ENGINE_COMPONENT(ZRStoryController)
 public:
  /// Why the level is lost when the story has played.
  static constexpr const char* kFailReason = "Animal Escaped In front Of Your Eyes";

  engine::Ref<AnimalController> targetObject;  ///< the animal taken; empty while the trigger waits
  engine::Ref<engine::Node> enemyObject;       ///< the enemy shown in the animal's place
  engine::Ref<engine::Node> storyObject;       ///< the story rig (its animation calls the two events)
  engine::Ref<engine::Node> storyCamera;       ///< the story camera

  static void RegisterMethods(engine::MethodTable& m);

  /// An animal (the collider's object or a parent carries one) starts the cut-scene, unless one runs.
  void OnTriggerBegin(engine::Collider& other) override;
  /// Animation event: the animal vanishes and the enemy is shown.
  void OnUpAnimationComplete();
  /// Animation event at the story's end: the view comes back and the level is lost, unless it has
  /// already ended.
  void OnDownAnimationComplete();
};
