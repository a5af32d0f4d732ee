#pragma once
// A smoothed over-the-shoulder camera with collision, for scene cameras: it keeps a pivot above the
// player and an offset behind it, pulled in front of whatever stands between the two.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "player/ZRCover.h"

class CoverShooterCamera : public engine::Component {
  ENGINE_COMPONENT(CoverShooterCamera)
 public:
  engine::Ref<engine::Node> player;                    ///< followed player
  engine::Vec3 defaultPivotOffset{0, 1.7f, 0};         ///< pivot above the player, metres
  engine::Vec3 defaultCamOffset{0.4f, 0, -2};          ///< camera from the pivot, metres
  float smoothSpeed = 10;                              ///< offset easing rate per second
  float horizontalSpeed = 6;                           ///< scene value (not used)
  float verticalSpeed = 6;                             ///< scene value (not used)
  float maxVerticalAngle = 30;                         ///< degrees
  float minVerticalAngle = -60;                        ///< degrees
  engine::Vec3 leftCoverPivotOffset{0.5f, 1.7f, 0};    ///< declared per-cover offsets, metres (the view
  engine::Vec3 leftCoverCamOffset{0.8f, 0, -1.5f};     ///< uses the default offsets for every cover)
  engine::Vec3 rightCoverPivotOffset{-0.5f, 1.7f, 0};  ///< metres
  engine::Vec3 rightCoverCamOffset{-0.8f, 0, -1.5f};   ///< metres
  engine::Vec3 tallCoverPivotOffset{0, 2.5f, 0};       ///< metres
  engine::Vec3 tallCoverCamOffset{0, 0, -2};           ///< metres
  engine::Vec3 lowCoverPivotOffset{0, 1, 0};           ///< metres
  engine::Vec3 lowCoverCamOffset{0, 0, -1};            ///< metres
  float angleH = 0;                                    ///< yaw, degrees (the player's)
  float angleV = 0;                                    ///< pitch, degrees
  bool isMoving = false;                               ///< the player walks

  /// Records the walk; stopping marks the player in cover of kind CROUCH_LEFT.
  void StartMoving(bool moving);
  /// Records cover of the given kind.
  void EnterCover(CoverType coverType);
  /// Records leaving cover.
  void ExitCover();
  /// True while cover is recorded.
  bool inCover() const { return isInCover; }
  /// The recorded kind of cover.
  CoverType coverType() const { return currentCoverType; }

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  engine::Vec3 smoothPivotOffset;
  engine::Vec3 smoothCamOffset;
  bool isInCover = false;
  CoverType currentCoverType = CoverType::CROUCH_LEFT;
};
