#pragma once
// The player's follow camera of the wave levels, with three views chosen by the cover walker: the run
// view while the player walks between cover spots, the cover view behind the crouched player and the
// aim view over the shoulder. It follows after every frame update, so it sees the final pose.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

class CameraController : public engine::Component {
  ENGINE_COMPONENT(CameraController)
 public:
  /// Camera offset of the run view (and of the cover view from the first run view on), metres.
  static constexpr engine::Vec3 kRunOffset{0.0f, 0.5f, -3.0f};

  engine::Ref<engine::Node> target;   ///< what the camera follows (player, cover point or aim point)
  float smoothSpeed = 5;              ///< follow rate per second (5, or 10 in the run view)
  engine::Vec3 offset;                ///< camera offset from the target in the cover view, metres
  engine::Vec3 aimOffset;             ///< offset of the aim view (per cover spot), metres
  engine::Vec3 aimOffsetAdjustment;   ///< added to the aim offset, metres
  float yaw = 0;                      ///< degrees; also written by the cover walker
  float pitch = 0;                    ///< degrees; also written by the cover walker
  bool isMoving = false;              ///< run view on
  float minPitchAngle = -45;          ///< degrees
  float maxPitchAngle = 45;           ///< degrees
  float minYawAngle = -100;           ///< degrees; recorded yaw window (not applied)
  float maxYawAngle = 100;            ///< degrees; recorded yaw window (not applied)
  float maxViewAngle = 160;           ///< width of the yaw window, degrees
  bool isInAim = false;               ///< aim view on
  float runAngle = -25;               ///< yaw offset of the run view, degrees (set per wave)

  /// Run view on or off; on, the camera follows its starting target (the player) again.
  void StartMoving(bool isMoving);
  /// Follows `newCamTarget`; with `isAim`, the aim view with `aimOffset` (metres).
  void SetCamera(engine::Ref<engine::Node> newCamTarget, engine::Vec3 aimOffset, bool isAim);

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  engine::Vec3 desiredOffset;
  engine::Ref<engine::Node> pTarget;
};
