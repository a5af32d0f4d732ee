#pragma once
// The screen crosshair of the wave levels. It glides over the enemy the wave hands it; once "Zoom" has
// been held for a second the touch stick may push it by hand. The weapons shoot through its screen
// point, and after every frame update it moves the chest-aim target to where its ray meets the world.
//
// The crosshair's anchored position is in screen pixels from the screen's centre (a full-screen overlay
// canvas at scale 1), so its screen point is the anchored position plus half the screen.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {
class Camera;
class UiRect;
}  // namespace engine

class ZRCrossHairController : public engine::Component {
  ENGINE_COMPONENT(ZRCrossHairController)
 public:
  /// Seconds added to the hold start by a new enemy or a moved one, before hand aim may start.
  static constexpr float kRearmDelay = 0.3f;
  /// Metres an enemy must move from where it was last followed to restart following.
  static constexpr float kRearmDistance = 0.25f;

  engine::Ref<engine::UiRect> crosshair;  ///< the active weapon's crosshair image
  engine::Ref<engine::Camera> mainCamera;  ///< the player camera
  engine::Ref<engine::Node> enemy;         ///< followed point (an enemy's chest), or none
  engine::Ref<engine::Node> ikTarget;      ///< moved to the aim point every late frame (chest-aim target)
  float raycastDistance = 100;             ///< metres
  float joystickSensitivity = 10;          ///< pixels per unit of axis per frame
  float joystickThreshold = 0.2f;          ///< dead zone of the stick axes (a value equal to it is inside)
  float smoothSpeed = 5;                   ///< glide rate toward the enemy, per second
  float holdTimeToFire = 1;                ///< seconds "Zoom" is held before the stick may move the crosshair
  bool isSniper = false;                   ///< sniper-style crosshair: shown only while zoomed, never follows
  bool isPlayerChangedPosition = false;    ///< pushed by hand since the last press or enemy change

  /// Follows `enemyTarget` (none hides the crosshair); `isOnWaveStart` says who calls and changes nothing.
  void SetEnemy(engine::Ref<engine::Node> enemyTarget, bool isOnWaveStart);

  /// Screen pixels (origin bottom-left) of a crosshair rectangle.
  static engine::Vec2 ScreenPointOf(const engine::UiRect& rect);
  /// Screen pixels of the current crosshair (the screen's centre without one).
  engine::Vec2 CrosshairScreenPoint() const;
  /// Game time at which the current hold started (pushed forward by re-arming), seconds.
  float holdTime() const { return holdTime_; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  bool CrosshairShown() const;
  void ShowCrosshair(bool show);
  /// Anchored position of a screen point (pixels from the centre).
  static engine::Vec2 FromScreen(engine::Vec2 screen);

  engine::Vec2 clampedPosition;
  float holdTime_ = 0;
  engine::Vec3 lastTrackedPosition;
};
