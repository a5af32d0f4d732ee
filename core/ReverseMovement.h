#pragma once
// Turns the scene's auto-rotator the other way on a collision with a "ReversCollider" and on the scene
// action ReveseRoatation().
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/kits/AutoMoveAndRotate.h"

class ReverseMovement : public engine::Component {
  ENGINE_COMPONENT(ReverseMovement)
 public:
  float time = 2;  ///< not read
  engine::Ref<engine::AutoMoveAndRotate> autoMoveAndRotate;

  static void RegisterMethods(engine::MethodTable& m);

  void OnContactBegin(const engine::Contact& contact) override;
  void ReveseRoatation();
};
