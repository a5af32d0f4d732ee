#pragma once
// The reward gauge's needle: it swings its pivot to and fro at constant speed over +-maxAngle while
// it may rotate, and reports the angle it stopped at.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Node;
}

class Needle : public engine::Component {
  ENGINE_COMPONENT(Needle)
 public:
  /// Raised with the needle's angle (degrees) when it stops, when anything listens.
  static inline engine::UiEvent<float> onNeedleStopped;

  engine::Ref<engine::Node> parent;  ///< the pivot that is turned
  float maxAngle = 90;               ///< half the swing, degrees
  float rotationSpeed = 60;          ///< degrees of the swing's phase per second of game time
  bool canRotate = false;            ///< the needle swings while set

  static void RegisterMethods(engine::MethodTable& m);

  /// The needle starts to swing.
  void OnFirstFrame() override;
  /// Turns the pivot while the needle may rotate.
  void OnFrame() override;

  /// Stops the swing and raises onNeedleStopped with the angle.
  void Stop();
  /// Lets the needle swing again.
  void EnableRotation();
  /// The needle's angle on the gauge, degrees: 2 x maxAngle less the signed angle from the world's right
  /// to the needle-to-pivot direction about the world's back axis (with maxAngle 90 and the needle above
  /// its pivot: 0 pointing right, 90 straight up, 180 pointing left).
  float GetAngle() const;
  /// The pivot's turn about z at game time `time`, degrees.
  float SwingAngle(float time) const;
};
