#include "player/ZRCrossHairController.h"

#include "engine/Clock.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/ui/UiRect.h"

using engine::Mathf::Abs;
using engine::Mathf::Clamp;
using engine::TouchInput;
using engine::Vec2;
using engine::Vec3;

namespace {

// Half the screen in whole pixels, rounded toward zero as the crosshair's maths expects.
Vec2 HalfScreen() {
  return {static_cast<float>(engine::Screen::width() / 2), static_cast<float>(engine::Screen::height() / 2)};
}

// Where an enemy behind the camera parks the crosshair: well off the screen.
constexpr Vec2 kOffScreen{-1000.0f, -1000.0f};

}  // namespace

Vec2 ZRCrossHairController::ScreenPointOf(const engine::UiRect& rect) { return rect.anchoredPosition + HalfScreen(); }

Vec2 ZRCrossHairController::FromScreen(Vec2 screen) { return screen - HalfScreen(); }

Vec2 ZRCrossHairController::CrosshairScreenPoint() const {
  if (const engine::UiRect* rect = crosshair.Get()) return ScreenPointOf(*rect);
  return HalfScreen();
}

bool ZRCrossHairController::CrosshairShown() const {
  const engine::UiRect* rect = crosshair.Get();
  return rect && rect->node().activeSelf();
}

void ZRCrossHairController::ShowCrosshair(bool show) {
  if (engine::UiRect* rect = crosshair.Get()) rect->node().SetActive(show);
}

void ZRCrossHairController::OnFirstFrame() { ShowCrosshair(false); }

void ZRCrossHairController::SetEnemy(engine::Ref<engine::Node> enemyTarget, bool /*isOnWaveStart*/) {
  enemy = enemyTarget;
  isPlayerChangedPosition = false;
  engine::Node* followed = enemy.Get();
  ShowCrosshair(followed && !isSniper);
  if (followed && isSniper) {
    engine::UiRect* rect = crosshair.Get();
    engine::Camera* camera = mainCamera.Get();
    if (rect && camera) {
      // A sniper crosshair stays hidden until the zoom, but starts out on the enemy.
      Vec3 screen = camera->WorldToScreenPoint(followed->transform.position());
      Vec2 point = screen.XY();
      if (screen.z > 0) {
        point = {Clamp(point.x, 0.0f, static_cast<float>(engine::Screen::width())),
                 Clamp(point.y, 0.0f, static_cast<float>(engine::Screen::height()))};
      }
      rect->anchoredPosition = FromScreen(point);
    }
    // The one-off placement is this crosshair's only following step: an enemy standing where it was
    // placed must not re-arm the hold, or hand aim would never become possible.
    lastTrackedPosition = followed->transform.position();
  }
  holdTime_ = engine::Time::time() + kRearmDelay;
}

void ZRCrossHairController::OnFrame() {
  if (!CrosshairShown()) return;
  engine::UiRect& rect = *crosshair.Get();
  const float now = engine::Time::time();
  const float x = TouchInput::GetAxisRaw("Mouse X");
  const float y = TouchInput::GetAxisRaw("Mouse Y");
  const Vec2 half = HalfScreen();

  if (TouchInput::GetButtonDown("Zoom")) {
    isPlayerChangedPosition = false;
    holdTime_ = now;
  }
  const bool heldPastHold = TouchInput::GetButton("Zoom") && now > holdTime_ + holdTimeToFire;

  engine::Node* followed = enemy.Get();
  if (heldPastHold && (Abs(x) > joystickThreshold || Abs(y) > joystickThreshold)) {
    Vec2 moved = rect.anchoredPosition + Vec2{x, y} * joystickSensitivity;
    clampedPosition = {Clamp(moved.x, -half.x, half.x), Clamp(moved.y, -half.y, half.y)};
    rect.anchoredPosition = clampedPosition;
    isPlayerChangedPosition = true;
  } else if (followed && !isSniper && !heldPastHold) {
    engine::Camera* camera = mainCamera.Get();
    const Vec3 enemyPosition = followed->transform.position();
    if (camera) {
      Vec3 screen = camera->WorldToScreenPoint(enemyPosition);
      if (screen.z > 0) {
        Vec2 wanted = Vec2{Clamp(screen.x, 0.0f, half.x * 2.0f), Clamp(screen.y, 0.0f, half.y * 2.0f)} - half;
        rect.anchoredPosition =
            Vec2::Lerp(rect.anchoredPosition, wanted, engine::Mathf::Clamp01(smoothSpeed * engine::Time::deltaTime()));
      } else {
        // Projected from behind, the enemy would show mirrored; park the crosshair off screen instead.
        rect.anchoredPosition = FromScreen(kOffScreen);
      }
    }
    lastTrackedPosition = enemyPosition;
  }

  if (followed && !isPlayerChangedPosition &&
      Vec3::Distance(followed->transform.position(), lastTrackedPosition) > kRearmDistance) {
    holdTime_ = now + kRearmDelay;
    // A sniper crosshair never follows, so nothing else would move the reference point: without this
    // one step of the enemy would re-arm every frame from then on.
    if (isSniper) lastTrackedPosition = followed->transform.position();
  }
}

void ZRCrossHairController::OnLateFrame() {
  if (!CrosshairShown()) return;
  engine::Camera* camera = mainCamera.Get();
  engine::Node* aim = ikTarget.Get();
  if (!camera || !aim) return;
  const engine::Ray ray = camera->ScreenPointToRay(CrosshairScreenPoint());
  engine::RayHit hit;
  if (engine::Physics::Ray(ray.origin, ray.direction, hit, raycastDistance)) {
    aim->transform.SetPosition(hit.point);
  } else {
    aim->transform.SetPosition(ray.GetPoint(raycastDistance));
  }
}
