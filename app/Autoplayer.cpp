#include "app/Autoplayer.h"

#include <array>

#include "core/MConstants.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "levels/HudMenuManager.h"
#include "player/ZRCrossHairController.h"

namespace {

// Level-end screens, in the order a person taps them: the reward gauge pays the win and leaves by
// itself, so its buttons come before the menu's own ways out; the loss panel's continue goes back to
// the menu. "OkButton" closes the notice shown before an interstitial.
constexpr std::array<std::string_view, 4> kPayButtons = {"NoThanksButton", "ClaimButton", "CollectButton", "OkButton"};
constexpr std::array<std::string_view, 2> kLeaveButtons = {"NextButton", "ContinueButton"};
// Seconds a person looks at a level-end screen without a pay button before leaving by next/continue.
constexpr double kLeavePatience = 4.0;
// Power-up buttons of the wave levels, tried in turn from a per-level draw.
constexpr std::array<std::string_view, 4> kPowerUps = {"MachineGunBtn", "AirStrikeBtn", "ArrowsBtn", "RpgBtn"};
// The power-up guns fire while "Zoom" is held; the strikes need no aim.
constexpr std::string_view kMachineGun = "MachineGunBtn";
constexpr std::string_view kRocket = "RpgBtn";
constexpr std::string_view kPrimaryGun = "GunBtn";
// Buttons that close a popup over the menu's play button.
constexpr std::array<std::string_view, 2> kPopupClose = {"CloseButton", "Close"};
constexpr double kMenuLook = 1.0;   // seconds a person takes to look over the menu before tapping
constexpr double kMenuRetap = 10.0;  // seconds after a play tap before tapping again when no level came

bool InLevelScene() { return HudMenuManager::instance.Get() != nullptr; }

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
    if (MConstants::isGameOver) {
      FinishLevel();
    } else {
      PlayLevel();
    }
    return;
  }
  endSeenAt_ = -1;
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
    level_ = MConstants::CurrentLevelNumber;
    shotsThisLevel_ = 0;
    powerUpShotsLeft_ = 0;
    powerUpTried_ = false;
  }
  // Nothing to do before play starts, during the bullet camera or while no enemy is in sight.
  if (!MConstants::isGameStarted || MConstants::IslastBullet) return;
  ZRCrossHairController* crosshair = Crosshair();
  if (!crosshair || !crosshair->enemy || !OnTarget(*crosshair)) return;

  if (powerUpShotsLeft_ == 0 && !powerUpTried_ && shotsThisLevel_ >= kShotsBeforePowerUp && TryPowerUp()) return;
  if (powerUpShotsLeft_ > 0) {
    if (--powerUpShotsLeft_ == 0 && ClickNamed(kPrimaryGun)) return;
    Hold("Zoom", kPowerUpHoldSeconds);
  } else {
    Hold("Zoom", kSniperHoldSeconds);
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

void Autoplayer::FinishLevel() {
  if (endSeenAt_ < 0) endSeenAt_ = now();
  for (std::string_view name : kPayButtons) {
    if (ClickNamed(name)) {
      ++counters_.endTaps;
      endSeenAt_ = now();
      return;
    }
  }
  if (now() - endSeenAt_ < kLeavePatience) return;
  for (std::string_view name : kLeaveButtons) {
    if (ClickNamed(name)) {
      ++counters_.endTaps;
      endSeenAt_ = now();
      return;
    }
  }
}

void Autoplayer::UseMenu() {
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
