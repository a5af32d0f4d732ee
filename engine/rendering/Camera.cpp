/*
 * Converts points between world, viewport and screen space, and tests spheres against the view. A
 * world point is turned into view space, where z is its depth, then divided by the half extents of
 * the view at that depth; the way back multiplies by the same extents. Screen conversions add the
 * part of the screen or target texture that the camera covers. Enabling a camera puts it in the
 * graphics system's list, which main() searches.
 */
#include "engine/rendering/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/rendering/GraphicsSystem.h"

namespace engine {

namespace {
GraphicsSystem& Gfx() { return Engine::Current().System<GraphicsSystem>(); }
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// A point in the camera's own plane would divide by zero; keep the side it is on.
float SafeDepth(float z) { return std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z; }
}  // namespace

Camera* Camera::main() {
  for (Camera* c : Gfx().Cameras()) {
    if (c->node().CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return Gfx().Cameras(); }

void Camera::OnEnable() { Gfx().Add(*this); }
void Camera::OnDisable() {
  // The host may already be gone when a camera is disabled, so it is looked up without requiring
  // one.
  if (Engine* host = Engine::TryCurrent()) host->System<GraphicsSystem>().Remove(*this);
}

int Camera::pixelWidth() const {
  int w = targetTexture ? targetTexture->width() : Gfx().screenWidth;
  // At least one pixel, so aspect() and the screen conversions have no zero to divide by. A width
  // of 1080 with rect.width 0.5 gives 540.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * rect.width)));
}

int Camera::pixelHeight() const {
  int h = targetTexture ? targetTexture->height() : Gfx().screenHeight;
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * rect.height)));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vec3 Camera::ToView(const Vec3& world) const {
  return Quat::Inverse(transform().rotation()) * (world - transform().position());
}

Vec3 Camera::FromView(const Vec3& view) const { return transform().position() + transform().rotation() * view; }

float Camera::HalfHeightAt(float viewDepth) const {
  // At 60 degrees and depth 10 this is 10 * tan(30 degrees), about 5.77. An orthographic view has
  // the same height at every depth.
  return orthographic ? orthographicSize : viewDepth * std::tan(fieldOfView * 0.5f * kDegToRad);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec3 v = ToView(world);
  // Behind a perspective camera the depth, and so both half extents, are negative, which mirrors x
  // and y. ViewportToWorldPoint gets the same sign from z and undoes it.
  float halfH = HalfHeightAt(orthographic ? 1.0f : SafeDepth(v.z));
  float halfW = halfH * aspect();
  return {(v.x / halfW + 1) * 0.5f, (v.y / halfH + 1) * 0.5f, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  float halfH = HalfHeightAt(viewport.z);
  float halfW = halfH * aspect();
  return FromView({(viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, viewport.z});
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
  float originX = rect.x * static_cast<float>(targetTexture ? targetTexture->width() : Gfx().screenWidth);
  float originY = rect.y * static_cast<float>(targetTexture ? targetTexture->height() : Gfx().screenHeight);
  return {originX + viewport.x * static_cast<float>(pixelWidth()),
          originY + viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
  // Viewport (0, 0) is the view's bottom-left corner in pixels, so subtracting it takes the rect's
  // offset out again.
  Vec3 origin = ViewportToScreenPoint({0, 0, 0});
  return {(screen.x - origin.x) / static_cast<float>(pixelWidth()),
          (screen.y - origin.y) / static_cast<float>(pixelHeight()), screen.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  Vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  // Orthographic rays all run along the view axis; perspective rays fan out from the camera's
  // position through the near-plane point.
  if (orthographic) return Ray(onNear, transform().forward());
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

float Camera::CullDistance(int layer) const {
  if (layer < 0 || layer >= 32) return farClipPlane;
  float d = layerCullDistances[static_cast<size_t>(layer)];
  // A layer distance can only shorten the view: with the far plane at 1000, 50 gives 50 and 2000
  // gives 1000.
  return d > 0 ? std::min(d, farClipPlane) : farClipPlane;
}

bool Camera::WouldDraw(int layer, const Vec3& world, float radius) const {
  // The layer's range is tested before the shift, since shifting a 32-bit value by 32 or more is
  // undefined.
  if (!isActiveAndEnabled() || layer < 0 || layer >= 32 || !(cullingMask & (1u << layer))) return false;
  Vec3 v = ToView(world);
  float distance = layerCullSpherical ? v.Magnitude() : v.z;
  if (v.z + radius < nearClipPlane || distance - radius > CullDistance(layer)) return false;
  // Inside the view's side planes, widened by the radius.
  float depthAt = std::max(v.z, nearClipPlane);
  // A centre nearer than the near plane is measured at that plane, which keeps the extents
  // positive for a sphere reaching across it. At 60 degrees, z 10 and radius 1, halfH is about
  // 5.77 and the slack 1.5, so y may reach about 7.27 either way.
  float halfH = HalfHeightAt(orthographic ? 1.0f : depthAt);
  float halfW = halfH * aspect();
  float slack = orthographic ? radius : radius * 1.5f;  // a sphere reaches past a plane by up to r / cos(angle)
  return std::fabs(v.x) <= halfW + slack && std::fabs(v.y) <= halfH + slack;
}

}  // namespace engine
