#pragma once
// Camera: a view of the scene. Headless, it draws nothing, but its projection is exact: points go to
// screen pixels (origin bottom-left, y up) and back, rays leave its near plane through screen points,
// and its culling mask and per-layer distances say what it would draw.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/rendering/Ray.h"
#include "engine/rendering/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A part of the screen, in 0..1 of its width and height.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60;     ///< vertical, degrees
  float nearClipPlane = 0.3f; ///< metres
  float farClipPlane = 1000;  ///< metres
  uint32_t cullingMask = 0xFFFFFFFFu;  ///< layers drawn
  float depth = 0;            ///< drawing order: lower first
  bool orthographic = false;
  float orthographicSize = 5; ///< half the view height, metres
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0};
  ViewportRect rect;
  /// Per layer: draw objects of that layer only within this distance (0: up to the far plane).
  std::array<float, 32> layerCullDistances{};
  /// Measure cull distances as a sphere around the camera instead of along its view axis.
  bool layerCullSpherical = false;
  std::shared_ptr<RenderTexture> targetTexture;  ///< draws into this instead of the screen

  /// The first enabled camera on an active node tagged "MainCamera", or nullptr.
  static Camera* main();
  /// Every enabled camera, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  /// Width / height of the view.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  /// World point to screen pixels; z is the signed depth along the view axis (negative behind).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  /// Screen pixels with z = depth in metres to a world point.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  /// World point to 0..1 of the view; z as in WorldToScreenPoint.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  /// A ray from the near plane through a screen point (z ignored).
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0)); }
  Ray ViewportPointToRay(const Vec3& viewport) const;

  /// The distance at which objects of `layer` stop being drawn.
  float CullDistance(int layer) const;
  /// Whether an object of `layer` at `world` (with `radius` metres around it) would be drawn.
  bool WouldDraw(int layer, const Vec3& world, float radius = 0) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 ToView(const Vec3& world) const;
  Vec3 FromView(const Vec3& view) const;
  float HalfHeightAt(float depth) const;  // half the view height at a depth, metres
};

}  // namespace engine
