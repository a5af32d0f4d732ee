#pragma once
// An on-screen marker of the target-marker kit over an object (animals, enemies): it is visible while
// its node is active and the target is in front of the camera and inside the screen. The drawing
// camera hands the kit its view each frame through SetView; markers work out their screen place after
// everything has moved.
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class TargetMarker : public Component {
  ENGINE_COMPONENT(TargetMarker)
 public:
  /// After cameras have followed their targets in their own late hooks.
  static constexpr int ExecutionOrder = 1000;

  Ref<Node> target;             ///< marked node; this component's own node when empty
  Vec3 offset;                  ///< metres from the target's position (above a head ...)
  std::string icon;             ///< sprite name
  Color color = Color::White();

  /// Screen position in pixels from the bottom-left corner (valid while onScreen).
  Vec2 screenPosition() const { return screen_; }
  /// In front of the camera and inside the screen at the last update.
  bool onScreen() const { return onScreen_; }
  /// Drawn: active and enabled, and on screen.
  bool visible() const { return isActiveAndEnabled() && onScreen_; }

  /// The drawing camera's world-to-clip matrix and the screen size in pixels, for the current host.
  static void SetView(const Mat4& viewProjection, Vec2 screenSize);

  void OnEnable() override;
  void OnLateFrame() override;

 private:
  void Update();
  Vec2 screen_;
  bool onScreen_ = false;
};

}  // namespace engine
