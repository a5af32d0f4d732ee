// The autoplayer in a first-person hunt: the briefing, the hold-to-scope shot steered onto the
// animal with the look pad, the thermal view at night, the reload between targets and the way out of
// the out-of-ammunition dialog. It reads the screen as a person does: where the live animals in sight
// stand in the view (their angles from the crosshair, none hidden behind a wall), whether the scope
// is up, the ammunition read-out, the thermal view and the buttons on show.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/Autoplayer.h"
#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "enemies/AnimalLocationDamage.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/kits/firstperson/KitWeapon.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/Camera.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/SmoothMouseLook.h"

namespace {

using engine::Vec3;

// The touch controls of the hunt.
constexpr std::string_view kFire = "Fire";
constexpr std::string_view kReload = "Reload";
constexpr std::string_view kLookX = "Mouse X";
constexpr std::string_view kLookY = "Mouse Y";
constexpr std::string_view kBeginButton = "BeginButton";
constexpr std::string_view kThermalButton = "ThermalButton";
constexpr std::string_view kCancelButton = "CancelButton";
constexpr std::string_view kGiveUpButton = "GiveUpButton";
constexpr double kBriefingLook = 1.0;   // seconds a person reads the briefing before beginning
constexpr double kTap = 0.1;            // seconds of a tap on a touch button
constexpr double kPushSeconds = 0.1;    // one push of the look pad; renewed every frame while aiming
constexpr float kLeadSeconds = 0.05f;   // a moving animal is aimed at where it will be this soon
constexpr float kMinToleranceDegrees = 0.05f;
constexpr double kReadyMargin = 0.05;   // seconds beyond the gun's fire rate before the next release

// Where a person aims on an animal: the middle of its body (the largest zone), else any zone; with
// the zone's half width in metres.
struct AimPoint {
  Vec3 at;
  float halfWidth = 0.1f;
};

bool AimPointOf(const AnimalController& animal, AimPoint& aim) {
  const AnimalLocationDamage* chosen = nullptr;
  for (AnimalLocationDamage* zone : animal.node().GetComponentsInChildren<AnimalLocationDamage>(false)) {
    if (!chosen || zone->bodyPart == AnimalLocationDamage::BodyParts::Body) chosen = zone;
    if (zone->bodyPart == AnimalLocationDamage::BodyParts::Body) break;
  }
  if (!chosen) return false;
  const engine::Node& node = chosen->node();
  const Vec3 scale = node.transform.lossyScale();
  aim.at = node.transform.position();
  if (const auto* box = node.GetComponent<engine::BoxCollider>()) {
    aim.at = node.transform.TransformPoint(box->center);
    aim.halfWidth = 0.5f * std::min({box->size.x * scale.x, box->size.y * scale.y, box->size.z * scale.z});
  } else if (const auto* sphere = node.GetComponent<engine::SphereCollider>()) {
    aim.at = node.transform.TransformPoint(sphere->center);
    aim.halfWidth = sphere->radius * std::max({scale.x, scale.y, scale.z});
  }
  return true;
}

bool Hunted(const AnimalController& a) {
  return a.isActiveAndEnabled() && !a.killed && !a.isDummyAnimal && !a.isEnvAnimal;
}

// The angles (degrees, right and up) from the view's centre to `point`, as the view shows it.
struct Angles {
  float yaw = 0;
  float pitch = 0;
  float size() const { return std::hypot(yaw, pitch); }
};

Angles AnglesTo(const engine::Camera& camera, Vec3 point) {
  const Vec3 local = camera.node().transform.InverseTransformDirection(point - camera.node().transform.position());
  Angles a;
  a.yaw = engine::Mathf::Atan2(local.x, local.z) * engine::Rad2Deg;
  a.pitch = engine::Mathf::Atan2(local.y, std::hypot(local.x, local.z)) * engine::Rad2Deg;
  return a;
}

// Nothing stands between the view and the animal's aim point (what would stop a shot): a person sees
// the animal, not the wall in front of it.
bool InSight(const engine::Camera& camera, const AnimalController& animal, Vec3 point) {
  engine::RayHit hit;
  const uint32_t mask = engine::LayerMask::All & ~(engine::LayerMask::Bit(engine::KitWeapon::kPlayerLayer) |
                                                  engine::LayerMask::Bit(engine::KitWeapon::kIgnoreShotsLayer));
  if (!engine::Physics::Segment(camera.node().transform.position(), point, hit, mask)) return true;
  // Another hunted animal in front of this one takes the shot just as well.
  const AnimalController* owner = hit.collider ? hit.collider->node().GetComponentInParent<AnimalController>() : nullptr;
  return owner == &animal || (owner && Hunted(*owner));
}

// The level is played at night: a person sees the animals in the thermal view only.
bool NightLevel() {
  const Level* level = LevelsManager::Played();
  return level && level->isInfraredMission;
}

}  // namespace

FirstPersonPlayer* Autoplayer::HuntPlayer() {
  FirstPersonPlayer* player = FirstPersonPlayer::instance.Get();
  return player && player->isActiveAndEnabled() ? player : nullptr;
}

void Autoplayer::PlayHunt(FirstPersonPlayer& player) {
  endSeenAt_ = -1;
  if (level_ != MConstants::CurrentLevelNumber) {
    level_ = MConstants::CurrentLevelNumber;
    StopScoping(false);
    forgotten_.clear();
  }
  // An out-of-ammunition dialog ends the hunt: no video refills the guns.
  if (engine::Node* giveUp = FindClickable(kGiveUpButton)) {
    StopScoping(false);
    Click(giveUp);
    return;
  }
  if (UseBriefing()) return;
  if (!MConstants::isGameStarted || MConstants::IslastBullet || player.dead() || player.paused) {
    StopScoping(false);
    return;
  }
  if (scopeSince_ >= 0) {
    SteerShot(player);
    return;
  }
  auto* gun = dynamic_cast<FirstPersonWeapon*>(player.WeaponInHand());
  if (!gun) return;
  AnimalController* prey = PickPrey();
  // Between targets, or on an empty clip, a person reloads.
  if (!gun->reloading() && gun->ammo > 0 && gun->bulletsLeft < gun->bulletsPerClip && (gun->bulletsLeft == 0 || !prey)) {
    if (Hold(kReload, kTap)) ++counters_.reloads;
    return;
  }
  if (!prey || gun->reloading() || gun->bulletsLeft == 0) return;
  // At night the animals show in the thermal view; it goes off with every closing scope.
  if (NightLevel() && !MConstants::ThermalVision && ClickNamed(kThermalButton)) {
    ++counters_.thermal;
    return;
  }
  if (!Press(kFire)) return;
  scopeSince_ = now();
  prey_ = prey;
  preyLastAt_ = -1;
}

bool Autoplayer::UseBriefing() {
  engine::Node* begin = FindClickable(kBeginButton);
  if (!begin) {
    briefingSeenAt_ = -1;
    return false;
  }
  StopScoping(false);
  if (briefingSeenAt_ < 0) briefingSeenAt_ = now();
  if (now() - briefingSeenAt_ >= kBriefingLook && Click(begin)) ++counters_.briefings;
  return true;
}

AnimalController* Autoplayer::PickPrey() const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  AnimalController* best = nullptr;
  float bestAngle = 0;
  for (AnimalController* animal : engine::FindAllOfType<AnimalController>()) {
    if (!Hunted(*animal)) continue;
    const bool skipped = std::any_of(forgotten_.begin(), forgotten_.end(), [&](const auto& f) {
      return f.first.Get() == animal && now() < f.second;
    });
    AimPoint aim;
    if (skipped || !AimPointOf(*animal, aim) || !InSight(*camera, *animal, aim.at)) continue;
    // An animal charging at the player comes first, then the one nearest the aim.
    const float angle = AnglesTo(*camera, aim.at).size() + (animal->attacking ? 0.0f : 360.0f);
    if (!best || angle < bestAngle) {
      best = animal;
      bestAngle = angle;
    }
  }
  return best;
}

void Autoplayer::SteerShot(FirstPersonPlayer& player) {
  const double held = now() - scopeSince_;
  AnimalController* prey = prey_.Get();
  if (!prey || !Hunted(*prey) || !Pressed(kFire)) {
    // The animal fell or ran out of reach, or the button went from under the finger: another one, or
    // none.
    prey = Pressed(kFire) ? PickPrey() : nullptr;
    if (!prey) {
      StopScoping(false);
      return;
    }
    prey_ = prey;
    preyLastAt_ = -1;
  }
  const engine::Camera* camera = engine::Camera::main();
  AimPoint aim;
  if (!camera || !AimPointOf(*prey, aim)) {
    StopScoping(false);
    return;
  }
  // A moving animal is led by its motion since the last frame.
  Vec3 at = aim.at;
  if (preyLastAt_ >= 0 && now() > preyLastAt_) {
    const Vec3 velocity = (aim.at - preyLast_) / static_cast<float>(now() - preyLastAt_);
    at = aim.at + velocity * kLeadSeconds;
  }
  preyLast_ = aim.at;
  preyLastAt_ = now();

  const Angles off = AnglesTo(*camera, at);
  const float distance = (aim.at - camera->node().transform.position()).Magnitude();
  const float tolerance =
      std::max(kMinToleranceDegrees, kHuntOnTarget * std::atan2(aim.halfWidth, std::max(distance, 0.01f)) * engine::Rad2Deg);
  const bool onTarget = player.zoomed && off.size() <= tolerance;
  // The gun takes its time between shots; a release before it is ready would shoot late, off the aim.
  const FirstPersonWeapon* gun = dynamic_cast<FirstPersonWeapon*>(player.WeaponInHand());
  const bool ready = !gun || lastShotAt_ < 0 || now() >= lastShotAt_ + gun->fireRate + kReadyMargin;
  if (held >= kHuntHoldSeconds && ready && (onTarget || held >= kHuntGiveUpSeconds)) {
    if (!onTarget) forgotten_.emplace_back(prey, now() + kHuntForgetSeconds);
    // Let go: the hold is past the shot's half second, so the release shoots.
    StopScoping(true);
    lastShotAt_ = now();
    ++counters_.shots;
    Wait(0);
    return;
  }
  // The pad turns the view by its value times the look's sensitivity each frame; a person pushes a
  // share of the way there and watches the view follow.
  const SmoothMouseLook* look = SmoothMouseLook::instance.Get();
  const float perUnit = std::max(look ? look->sensitivityAmt : 1.0f, 0.01f);
  const float x = engine::Mathf::Clamp(kHuntSteerGain * off.yaw / perUnit, -1.0f, 1.0f);
  const float y = engine::Mathf::Clamp(kHuntSteerGain * off.pitch / perUnit, -1.0f, 1.0f);
  Push(kLookX, x, kPushSeconds);
  Push(kLookY, y, kPushSeconds);
}

void Autoplayer::StopScoping(bool keepShot) {
  if (scopeSince_ < 0) return;
  // A finger held past the shot's half second shoots when it lifts: unless the shot is wanted, the
  // scope's cancel button goes first.
  if (!keepShot && now() - scopeSince_ > 0.5) ClickNamed(kCancelButton);
  scopeSince_ = -1;
  prey_ = nullptr;
  Lift(kFire);
  Push(kLookX, 0, -1);
  Push(kLookY, 0, -1);
}
