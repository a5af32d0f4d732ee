#pragma once
// The arrow-strike power-up. Only the members the wave levels' player side uses are here so far: the
// arrows themselves, their camera and their flight come with the arrow strike.
#include "engine/Component.h"
#include "engine/Node.h"

class ZRDropArrow : public engine::Component {
  ENGINE_COMPONENT(ZRDropArrow)
 public:
  engine::Ref<engine::Node> pointA;  ///< launch centre of the strike (the gameplay camera)
  engine::Ref<engine::Node> pointB;  ///< target of the strike (an enemy of the current wave)
  bool IsAttackInProcess = false;    ///< a strike is flying

  static void RegisterMethods(engine::MethodTable& m) {
    m.Add("SpawnArrows", &ZRDropArrow::SpawnArrows);
    m.Add("OnAttack", &ZRDropArrow::OnAttack);
  }

  /// Prepares the arrows of the strike (nothing yet).
  void SpawnArrows() {}
  /// Launches the strike from pointA at pointB (nothing yet).
  void OnAttack() {}
};
