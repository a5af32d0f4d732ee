#include "app/Autoplayer.h"

#include <array>

#include "core/MConstants.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "levels/HudMenuManager.h"
#include "player/CameraZoomInOut.h"
#include "player/ZRCrossHairController.h"

namespace {

// Level-end screens, in the order a person taps them, each control at most once per level end: first
// what closes a screen in front of the others (the item reward's give-up, the notice shown before an
// interstitial); then one tap on the reward gauge, which pays the win and leaves by itself; the menu's
// own ways out (next, or continue after a loss) only when nothing else is left to tap.
constexpr std::array<std::string_view, 2> kDismissButtons = {"LoseItButton", "OkButton"};
constexpr std::array<std::string_view, 3> kPayButtons = {"NoThanksButton", "ClaimButton", "CollectButton"};
constexpr std::array<std::string_view, 2> kLeaveButtons = {"NextButton", "ContinueButton"};
// Seconds a person looks at a level-end screen without a pay button before leaving by next/continue.
constexpr double kLeavePatience = 4.0;
// Seconds a person waits after paying for the screen to move on by itself before leaving by hand.
constexpr double kPaidPatience = 10.0;
// Power-up buttons of the wave levels, tried in turn from a per-level draw: the two power-up guns, which
// fire while "Zoom" is held, and the two strikes, which take the controls away until they are over.
constexpr std::array<std::string_view, 4> kPowerUps = {"MachineGunBtn", "RpgBtn", "AirStrikeBtn", "ArrowsBtn"};
constexpr std::string_view kMachineGun = "MachineGunBtn";
constexpr std::string_view kRocket = "RpgBtn";
constexpr std::string_view kPrimaryGun = "GunBtn";
// Buttons that close a popup over the menu's play button.
constexpr std::array<std::string_view, 2> kPopupClose = {"CloseButton", "Close"};
constexpr double kMenuLook = 1.0;   // seconds a person takes to look over the menu before tapping
constexpr double kMenuRetap = 10.0;  // seconds after a play tap before tapping again when no level came
// The button and the stick axes the crosshair reads.
constexpr std::string_view kZoom = "Zoom";
constexpr std::string_view kStickX = "Mouse X";
constexpr std::string_view kStickY = "Mouse Y";
// Real seconds one stick push lasts; renewed every frame while steering.
constexpr double kStickPushSeconds = 0.1;

// The enemy's chest on screen as the player camera shows it now; false when it is behind the camera.
bool EnemyOnScreen(const ZRCrossHairController& crosshair, engine::Vec2& at) {
  const engine::Camera* camera = crosshair.mainCamera.Get();
  const engine::Node* enemy = crosshair.enemy.Get();
  if (!camera || !enemy) return false;
  const engine::Vec3 screen = camera->WorldToScreenPoint(enemy->transform.position());
  at = {screen.x, screen.y};
  return screen.z > 0;
}

// Stick value that moves the crosshair about half of `pixels` in a frame: half, so a frame of delay
// between the push and the move cannot make it overshoot; never inside the dead zone while it is off.
float StickToward(float pixels, const ZRCrossHairController& crosshair) {
  if (engine::Mathf::Abs(pixels) <= 1.5f) return 0;
  const float sensitivity = crosshair.joystickSensitivity > 0 ? crosshair.joystickSensitivity : 1;
  float value = engine::Mathf::Clamp(pixels / (2 * sensitivity), -1.0f, 1.0f);
  const float least = engine::Mathf::Min(crosshair.joystickThreshold + 0.05f, 1.0f);
  if (engine::Mathf::Abs(value) < least) value = value < 0 ? -least : least;
  return value;
}

bool InLevelScene() { return HudMenuManager::instance.Get() != nullptr; }

const CameraZoomInOut* ZoomOf(const ZRCrossHairController& crosshair) {
  const engine::Camera* camera = crosshair.mainCamera.Get();
  return camera ? camera->node().GetComponent<CameraZoomInOut>() : nullptr;
}

// The view is still zoomed in from the last hold (it zooms out a while after the button is let go).
bool ViewZoomed(const ZRCrossHairController& crosshair) {
  const CameraZoomInOut* zoom = ZoomOf(crosshair);
  return zoom && zoom->targetFieldOfView() < zoom->maxFOV;
}

// The scope's sign that its aim sits on an enemy, lit by the rifle while zoomed.
bool TargetSignLit(const ZRCrossHairController& crosshair) {
  const CameraZoomInOut* zoom = ZoomOf(crosshair);
  const engine::Image* sign = zoom ? zoom->targetDetectedImage.Get() : nullptr;
  return sign && sign->enabled() && sign->node().activeInHierarchy();
}

}  // namespace

Autoplayer::Autoplayer(uint64_t seed) : AutoplayDriver(kReactionSeconds), random_(seed * 2654435761u + 1) {}

uint64_t Autoplayer::NextRandom() {
  // xorshift64*: the player's own choices never touch the game's random sequence.
  random_ ^= random_ >> 12;
  random_ ^= random_ << 25;
  random_ ^= random_ >> 27;
  return random_ * 2685821657736338717ull;
}

void Autoplayer::Decide(engine::Engine&) {
  if (InLevelScene()) {
    menuSeenAt_ = -1;
    playTappedAt_ = -1;
    FirstPersonPlayer* hunter = HuntPlayer();
    if (MConstants::isGameOver) {
      StopAiming();
      StopScoping(true);
      FinishLevel();
    } else if (hunter) {
      PlayHunt(*hunter);
    } else {
      PlayLevel();
    }
    return;
  }
  endSeenAt_ = -1;
  StopAiming();
  StopScoping(true);
  UseMenu();
}

ZRCrossHairController* Autoplayer::Crosshair() {
  if (!crosshair_) crosshair_ = engine::FindFirstOfType<ZRCrossHairController>();
  return crosshair_.Get();
}

void Autoplayer::PlayLevel() {
  endSeenAt_ = -1;
  if (level_ != MConstants::CurrentLevelNumber || !crosshair_) {
    // A new level (or the same one again): fresh counts.
    if (level_ != MConstants::CurrentLevelNumber) crosshair_ = nullptr;
    StopAiming();
    level_ = MConstants::CurrentLevelNumber;
    shotsThisLevel_ = 0;
    powerUpShotsLeft_ = 0;
    powerUpTried_ = false;
  }
  // Nothing to do before play starts, during the bullet camera or while no enemy is in sight.
  if (!MConstants::isGameStarted || MConstants::IslastBullet) {
    StopAiming();
    return;
  }
  ZRCrossHairController* crosshair = Crosshair();
  if (aimPressedAt_ >= 0) {
    SteerAim(crosshair);
    return;
  }
  if (!crosshair || !crosshair->enemy) return;
  // Once a level, a few shots in, a power-up (before the sniper's own handling takes over), once the
  // view has zoomed out and shows the strike buttons again.
  if (powerUpShotsLeft_ == 0 && !powerUpTried_ && shotsThisLevel_ >= kShotsBeforePowerUp && !ViewZoomed(*crosshair) &&
      TryPowerUp()) {
    return;
  }
  // The scope is still up from the last shot and shows its target sign: the rifle's hold is served, so
  // a quick tap fires again at once (after a miss, at a boss that takes several hits, or at the next
  // enemy the game has put the aim on).
  if (crosshair->isSniper && powerUpShotsLeft_ == 0 && ViewZoomed(*crosshair) && TargetSignLit(*crosshair)) {
    if (Hold(kZoom, kTapSeconds)) {
      ++shotsThisLevel_;
      ++counters_.shots;
    }
    return;
  }
  // A sniper crosshair never glides onto the enemy: a person holds the zoom and steers it by hand.
  // A following crosshair gets there by itself.
  engine::Vec2 enemyAt;
  if (crosshair->isSniper && powerUpShotsLeft_ == 0 && crosshair->crosshair && EnemyOnScreen(*crosshair, enemyAt) &&
      engine::Vec2::Distance(enemyAt, crosshair->CrosshairScreenPoint()) > kAimPixels) {
    // A scope still up without its crosshair (a new target came while it was zoomed) would stay so under
    // a new press: a person waits for the view to zoom out first.
    if (ViewZoomed(*crosshair) && !crosshair->crosshair->node().activeSelf()) return;
    StartAiming();
    return;
  }
  if (!OnTarget(*crosshair)) return;

  // The shot needs the zoom button on screen; while it is hidden (a walk, a strike) there is none.
  if (powerUpShotsLeft_ > 0) {
    if (powerUpShotsLeft_ == 1 && ClickNamed(kPrimaryGun)) {
      powerUpShotsLeft_ = 0;
      return;
    }
    if (!Hold(kZoom, kPowerUpHoldSeconds)) return;
    --powerUpShotsLeft_;
  } else if (!Hold(kZoom, kSniperHoldSeconds)) {
    return;
  }
  ++shotsThisLevel_;
  ++counters_.shots;
}

bool Autoplayer::OnTarget(const ZRCrossHairController& crosshair) const {
  // The crosshair glides onto the enemy by itself; a person waits until it sits on the target.
  const engine::Camera* camera = crosshair.mainCamera.Get();
  const engine::Node* enemy = crosshair.enemy.Get();
  if (!camera || !enemy || !crosshair.crosshair) return true;
  const engine::Vec3 screen = camera->WorldToScreenPoint(enemy->transform.position());
  if (screen.z <= 0) return false;
  const engine::Vec2 at = crosshair.CrosshairScreenPoint();
  return engine::Vec2::Distance(at, engine::Vec2{screen.x, screen.y}) <= kOnTargetPixels;
}

void Autoplayer::StartAiming() {
  if (Press(kZoom)) aimPressedAt_ = now();
}

void Autoplayer::SteerAim(const ZRCrossHairController* crosshair) {
  engine::Vec2 enemyAt;
  if (!crosshair || !EnemyOnScreen(*crosshair, enemyAt) || !Pressed(kZoom)) {
    // The enemy is gone or out of sight, or the zoom button went from under the finger: nothing to steer.
    StopAiming();
    return;
  }
  const double held = now() - aimPressedAt_;
  if (held >= kReactionSeconds && crosshair->crosshair && !crosshair->crosshair->node().activeSelf()) {
    // The scope shows no crosshair (a new target was picked while zoomed, which hides it): a person lets
    // go and waits for the scope to close before zooming again, rather than steer something they cannot
    // see; zooming again while it is still open would keep it open without a crosshair.
    StopAiming();
    Wait(kScopeCloseSeconds);
    return;
  }
  const engine::Vec2 off = enemyAt - crosshair->CrosshairScreenPoint();
  // On target: the crosshair sits on the enemy's chest, or the scope's sign says the aim is on an enemy.
  const bool onTarget =
      engine::Vec2::Distance(enemyAt, crosshair->CrosshairScreenPoint()) <= kAimPixels || TargetSignLit(*crosshair);
  if (held >= kAimHoldSeconds && (onTarget || held >= kAimGiveUpSeconds)) {
    // Let go: the hold has lasted past the rifle's hold time, so the release fires.
    StopAiming();
    ++shotsThisLevel_;
    ++counters_.shots;
    Wait(0);
    return;
  }
  // Until the hold time is over the stick does nothing; a person pushes anyway and watches.
  const float x = StickToward(off.x, *crosshair);
  const float y = StickToward(off.y, *crosshair);
  Push(kStickX, x, kStickPushSeconds);
  Push(kStickY, y, kStickPushSeconds);
}

void Autoplayer::StopAiming() {
  if (aimPressedAt_ < 0) return;
  aimPressedAt_ = -1;
  Lift(kZoom);
  Push(kStickX, 0, -1);
  Push(kStickY, 0, -1);
}

bool Autoplayer::TryPowerUp() {
  powerUpTried_ = true;
  const size_t first = static_cast<size_t>(NextRandom() % kPowerUps.size());
  for (size_t i = 0; i < kPowerUps.size(); ++i) {
    const std::string_view name = kPowerUps[(first + i) % kPowerUps.size()];
    engine::Node* button = FindClickable(name);
    // A button showing its video badge would spend a rewarded video: a person skips it here.
    if (!button) continue;
    if (engine::Node* badge = button->Find("VideoBadge"); badge && badge->activeInHierarchy()) continue;
    if (!Click(button)) continue;
    ++counters_.powerUps;
    if (name == kMachineGun || name == kRocket) powerUpShotsLeft_ = kPowerUpShots + 1;
    return true;
  }
  return false;
}

bool Autoplayer::TapOnce(std::string_view name) {
  engine::Node* button = FindClickable(name);
  if (!button) return false;
  for (const auto& tapped : endTapped_) {
    if (tapped.Get() == button) return false;  // tapped already: a person waits for it to act
  }
  if (!Click(button)) return false;
  endTapped_.emplace_back(button);
  ++counters_.endTaps;
  return true;
}

void Autoplayer::FinishLevel() {
  if (endSeenAt_ < 0) {
    endSeenAt_ = now();
    paidAt_ = -1;
    endTapped_.clear();
  }
  for (std::string_view name : kDismissButtons) {
    if (TapOnce(name)) return;
  }
  if (paidAt_ < 0) {
    for (std::string_view name : kPayButtons) {
      if (TapOnce(name)) {
        paidAt_ = now();
        return;
      }
    }
  }
  const double waited = now() - (paidAt_ >= 0 ? paidAt_ : endSeenAt_);
  if (waited < (paidAt_ >= 0 ? kPaidPatience : kLeavePatience)) return;
  for (std::string_view name : kLeaveButtons) {
    if (TapOnce(name)) return;
  }
}

void Autoplayer::UseMenu() {
  if (UseMenus()) return;
  engine::Node* play = engine::Ui::FindByPath(kPlayButtonPath);
  if (!play || !play->activeInHierarchy()) {
    menuSeenAt_ = -1;
    return;
  }
  if (menuSeenAt_ < 0) menuSeenAt_ = now();
  // A person looks the menu over first, and after a tap waits for the level to load rather than tap again.
  if (now() - menuSeenAt_ < kMenuLook) return;
  if (playTappedAt_ >= 0 && now() - playTappedAt_ < kMenuRetap) return;
  if (Click(play)) {
    ++counters_.menuTaps;
    playTappedAt_ = now();
    return;
  }
  for (std::string_view name : kPopupClose) {
    if (ClickNamed(name)) return;
  }
}
