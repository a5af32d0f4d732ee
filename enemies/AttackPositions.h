#pragma once
// A marker the level designer places along an attack run; the game does not read it.
#include "engine/Component.h"

class AttackPositions : public engine::Component {
  ENGINE_COMPONENT(AttackPositions)
 public:
  bool isAttackPoint = false;  ///< drawn red in the editor (blue otherwise)
};
