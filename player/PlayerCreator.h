#pragma once
// Puts the scene's one player rig at the spawn point of the level being played, upright and facing
// the spawn point's heading and then the level's look-at point, and switches it on.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"

class PlayerCreator : public engine::Component {
  ENGINE_COMPONENT(PlayerCreator)
 public:
  /// After the level manager and the survival ring, whose picked level or first stage gives the spawn point.
  static constexpr int ExecutionOrder = -10;

  engine::Ref<engine::Node> selectablePlayer;  ///< the player rig
  engine::Vec3 lastKnownPos;                   ///< where the rig was put, metres
  engine::Quat lastKnownRot;                   ///< the heading it was given (a turn about the vertical only)

  static void RegisterMethods(engine::MethodTable& m) { m.Add("Spawn", &PlayerCreator::Spawn); }

  void OnCreate() override { Spawn(); }
  /// Places and switches on the rig (see the header comment).
  void Spawn();

  /// `rotation` with only its turn about the vertical axis left (x and z dropped, then normalised).
  static engine::Quat YawOnly(const engine::Quat& rotation);
};
