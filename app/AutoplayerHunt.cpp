// The autoplayer in a first-person hunt: the briefing, the hold-to-scope shot steered onto the
// animal or gunner with the look pad, the thermal view at night, the reload between targets and the
// way out of the out-of-ammunition dialog. It reads the screen as a person does: where the live
// animals and gunners in sight stand in the view (their angles from the crosshair, none hidden behind
// a wall), which gunner fires at it, whether the scope is up, the ammunition read-out, the thermal
// view and the buttons on show. The shot itself (ShootAt) is survival's too.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/Autoplayer.h"
#include "app/AutoplaySight.h"
#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "enemies/AnimalLocationDamage.h"
#include "engine/Engine.h"
#include "engine/Node.h"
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
constexpr std::string_view kRefillButton = "RefillButton";
constexpr double kBriefingLook = 1.0;   // seconds a person reads the briefing before beginning
constexpr double kTap = 0.1;            // seconds of a tap on a touch button
constexpr double kPushSeconds = 0.1;    // one push of the look pad; renewed every frame while aiming
constexpr float kScopeDegrees = 8.0f;    // the scope comes up once the animal is this near the crosshair ...
constexpr float kLoseDegrees = 16.0f;    // ... and goes down again once it is this far off
constexpr double kEdgeSeconds = 0.5;     // the view is watched this long for turning ...
constexpr float kEdgeTurnDegrees = 0.3f;  // ... and has met the edge of its turn below this ...
constexpr float kEdgeOffDegrees = 2.0f;   // ... while the animal is still this far to that side
constexpr double kReadyMargin = 0.05;   // seconds beyond the gun's fire rate before the next release

// Where a person aims on an animal: the middle of its body (the largest zone), else any zone.
bool AimPointOf(const AnimalController& animal, Vec3& aim) {
  const AnimalLocationDamage* chosen = nullptr;
  for (AnimalLocationDamage* zone : animal.node().GetComponentsInChildren<AnimalLocationDamage>(false)) {
    if (!chosen || zone->bodyPart == AnimalLocationDamage::BodyParts::Body) chosen = zone;
    if (zone->bodyPart == AnimalLocationDamage::BodyParts::Body) break;
  }
  if (!chosen) return false;
  const engine::Node& node = chosen->node();
  aim = node.transform.position();
  if (const auto* box = node.GetComponent<engine::BoxCollider>()) {
    aim = node.transform.TransformPoint(box->center());
  } else if (const auto* sphere = node.GetComponent<engine::SphereCollider>()) {
    aim = node.transform.TransformPoint(sphere->center());
  }
  return true;
}

bool Hunted(const AnimalController& a) {
  return a.isActiveAndEnabled() && !a.killed && !a.isDummyAnimal && !a.isEnvAnimal;
}

// Angles in degrees, right and up (from the view's centre to a point as the view shows it, or a
// bearing in the world).
struct Angles {
  float yaw = 0;
  float pitch = 0;
  float size() const { return std::hypot(yaw, pitch); }
};

// The bearing (degrees: yaw about the vertical, pitch above the horizon) of a direction.
Angles WorldAngles(Vec3 direction) {
  Angles a;
  a.yaw = engine::Mathf::Atan2(direction.x, direction.z) * engine::Rad2Deg;
  a.pitch = engine::Mathf::Atan2(direction.y, std::hypot(direction.x, direction.z)) * engine::Rad2Deg;
  return a;
}

Angles AnglesTo(const engine::Camera& camera, Vec3 point) {
  return WorldAngles(camera.node().transform.InverseTransformDirection(point - camera.node().transform.position()));
}

// Nothing stands between the view and the animal's aim point (what would stop a shot): a person sees
// the animal, not the wall in front of it.
bool InSight(const engine::Camera& camera, const AnimalController& animal, Vec3 point) {
  engine::RayHit hit;
  if (!engine::Physics::Segment(camera.node().transform.position(), point, hit, autoplay::ShotMask())) return true;
  // Another hunted animal in front of this one takes the shot just as well.
  const AnimalController* owner = hit.collider ? hit.collider->node().GetComponentInParent<AnimalController>() : nullptr;
  return owner == &animal || (owner && Hunted(*owner));
}

// The crosshair's ray meets a hunted animal first.
bool CrosshairOnAnimal(const engine::Camera& camera) {
  const engine::Node* struck = autoplay::UnderCrosshair(camera);
  const AnimalController* owner = struck ? struck->GetComponentInParent<AnimalController>() : nullptr;
  return owner && Hunted(*owner);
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
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::SURVIVAL_MODE) {
    PlaySurvival(player);
    return;
  }
  endSeenAt_ = -1;
  if (level_ != MConstants::CurrentLevelNumber || huntPlayer_.Get() != &player) {
    // A new level (or the same one again, with a new player): the view's reach is learnt afresh.
    level_ = MConstants::CurrentLevelNumber;
    huntPlayer_ = &player;
    StopScoping(false);
    prey_ = nullptr;
    threat_ = nullptr;
    reach_ = {};
    refillsThisLevel_ = 0;
  }
  // At the out-of-ammunition dialog a person watches a video for more rounds a couple of times, then
  // gives the level up.
  if (engine::Node* giveUp = FindClickable(kGiveUpButton)) {
    StopScoping(false);
    engine::Node* refill = FindClickable(kRefillButton);
    if (refill && refillsThisLevel_ < kHuntRefillsPerLevel && Click(refill)) {
      ++refillsThisLevel_;
      ++counters_.refills;
      return;
    }
    Click(giveUp);
    return;
  }
  if (UseBriefing()) return;
  if (!MConstants::isGameStarted || MConstants::IslastBullet || player.dead() || player.paused) {
    StopScoping(false);
    return;
  }
  ShootAt(player, ChooseHuntMark());
}

void Autoplayer::ShootAt(FirstPersonPlayer& player, const Mark& mark) {
  if (mark.target != threat_.Get()) {
    StopScoping(false);
    threat_ = mark.target;
    preyLastAt_ = -1;
    viewCheckAt_ = -1;
  }
  auto* gun = dynamic_cast<FirstPersonWeapon*>(player.WeaponInHand());
  if (scopeSince_ >= 0) {
    SteerShot(player, mark, gun);
    return;
  }
  if (!gun) return;
  // Between targets, or on an empty clip, a person reloads.
  if (!gun->reloading() && gun->ammo > 0 && gun->bulletsLeft < gun->bulletsPerClip &&
      (gun->bulletsLeft == 0 || !mark.target)) {
    if (Hold(kReload, kTap)) ++counters_.reloads;
    return;
  }
  if (!mark.target) return;
  // The view follows the target; the scope comes up once it is near the crosshair (an animal beyond the
  // view's reach is waited for at the edge).
  const float off = SteerAt(mark.aim);
  if (off > kScopeDegrees || gun->reloading() || gun->bulletsLeft == 0) return;
  // At night the animals show in the thermal view; it goes off with every closing scope.
  if (NightLevel() && !MConstants::ThermalVision && ClickNamed(kThermalButton)) {
    ++counters_.thermal;
    return;
  }
  if (Press(kFire)) scopeSince_ = now();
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

float Autoplayer::BeyondReach(float bearingYaw) const {
  // Degrees the bearing lies past the edges of the view's turn met so far (0 within them).
  float beyond = 0;
  if (reach_.rightKnown) beyond = std::max(beyond, engine::Mathf::DeltaAngle(reach_.right, bearingYaw));
  if (reach_.leftKnown) beyond = std::max(beyond, engine::Mathf::DeltaAngle(bearingYaw, reach_.left));
  return beyond;
}

Autoplayer::Mark Autoplayer::ChooseHuntMark() {
  // A gunner firing at the player comes before the animals, unless one of them charges at him; then
  // the hunt's own pick among the animals; then the gunners still guarding the level out of his sight.
  const Threat threat = ChooseThreat(true);
  const bool animal = threat.target && threat.target->GetComponent<AnimalController>();
  if (threat.target && threat.pressing && !animal) return {threat.target, threat.aim, false};
  if (AnimalController* prey = ChoosePrey()) {
    Vec3 aim;
    AimPointOf(*prey, aim);
    return {&prey->node(), aim, true};
  }
  if (threat.target && !animal) return {threat.target, threat.aim, false};
  return {};
}

AnimalController* Autoplayer::ChoosePrey() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  const engine::Transform& view = camera->node().transform;
  AnimalController* best = nullptr;
  float bestScore = 0;
  AnimalController* current = prey_.Get();
  for (AnimalController* animal : engine::FindAllOfType<AnimalController>()) {
    Vec3 aim;
    if (!Hunted(*animal) || !AimPointOf(*animal, aim) || !InSight(*camera, *animal, aim)) continue;
    // One within the view's reach before one beyond it; then one charging at the player, the one
    // followed already, and the one nearest the aim.
    const float beyond = BeyondReach(WorldAngles(aim - view.position()).yaw);
    const float score = AnglesTo(*camera, aim).size() + beyond * 10 + (animal->attacking ? 0.0f : 720.0f) +
                        (animal == current ? 0.0f : 90.0f);
    if (!best || score < bestScore) {
      best = animal;
      bestScore = score;
    }
  }
  if (best != current) {
    StopScoping(false);
    prey_ = best;
    preyLastAt_ = -1;
    viewCheckAt_ = -1;
  }
  return best;
}

float Autoplayer::SteerAt(Vec3 aim) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return 360;
  const engine::Transform& view = camera->node().transform;
  // How fast the animal crosses the view (degrees a second): a moving animal is followed, not chased.
  const Angles bearing = WorldAngles(aim - view.position());
  Angles drift;
  const float frame = preyLastAt_ >= 0 ? static_cast<float>(now() - preyLastAt_) : 0.0f;
  if (frame > 0) {
    drift.yaw = engine::Mathf::DeltaAngle(preyBearing_.yaw, bearing.yaw) / frame;
    drift.pitch = (bearing.pitch - preyBearing_.pitch) / frame;
  }
  preyBearing_ = {bearing.yaw, bearing.pitch};
  preyLastAt_ = now();
  const Angles off = AnglesTo(*camera, aim);

  // A view that no longer turns toward an animal well off to one side has met the edge of its turn
  // there: a person remembers how far the view goes.
  const Angles facing = WorldAngles(view.forward());
  if (viewCheckAt_ < 0) {
    viewCheckAt_ = now();
    viewFacing_ = {facing.yaw, facing.pitch};
  } else if (now() - viewCheckAt_ >= kEdgeSeconds) {
    const float turned = std::abs(engine::Mathf::DeltaAngle(viewFacing_.yaw, facing.yaw));
    if (turned < kEdgeTurnDegrees && std::abs(off.yaw) > kEdgeOffDegrees) {
      (off.yaw > 0 ? reach_.right : reach_.left) = facing.yaw;
      (off.yaw > 0 ? reach_.rightKnown : reach_.leftKnown) = true;
    }
    viewCheckAt_ = now();
    viewFacing_ = {facing.yaw, facing.pitch};
  }

  // The pad turns the view by its value times the look's sensitivity each frame; a person pushes a
  // share of the way there, plus the animal's own drift, and watches the view follow.
  const SmoothMouseLook* look = SmoothMouseLook::instance.Get();
  const float perUnit = std::max(look ? look->sensitivityAmt : 1.0f, 0.01f);
  const float x = engine::Mathf::Clamp((kHuntSteerGain * off.yaw + drift.yaw * frame) / perUnit, -1.0f, 1.0f);
  const float y = engine::Mathf::Clamp((kHuntSteerGain * off.pitch + drift.pitch * frame) / perUnit, -1.0f, 1.0f);
  Push(kLookX, x, kPushSeconds);
  Push(kLookY, y, kPushSeconds);
  return off.size();
}

void Autoplayer::SteerShot(FirstPersonPlayer& player, const Mark& mark, const FirstPersonWeapon* gun) {
  const double held = now() - scopeSince_;
  if (!mark.target || !Pressed(kFire)) {
    // Nothing left in sight, or the button went from under the finger.
    StopScoping(false);
    return;
  }
  const float off = SteerAt(mark.aim);
  if (held >= kHuntGiveUpSeconds || off > kLoseDegrees) {
    // The target got away from the crosshair: the scope goes down until it is near again.
    StopScoping(false);
    return;
  }
  // On target: the crosshair sits on it (for an animal, on any hunted animal, which takes the shot as
  // well). The gun takes its time between shots; a release before it is ready would shoot late, off
  // the aim.
  const bool ready = !gun || lastShotAt_ < 0 || now() >= lastShotAt_ + gun->fireRate + kReadyMargin;
  const engine::Camera* camera = engine::Camera::main();
  const bool onTarget = camera && (mark.anyAnimal ? CrosshairOnAnimal(*camera)
                                                  : autoplay::Owns(*mark.target, autoplay::UnderCrosshair(*camera)));
  if (held >= kHuntHoldSeconds && ready && player.zoomed && onTarget) {
    // Let go: the hold is past the shot's half second, so the release shoots.
    StopScoping(true);
    lastShotAt_ = now();
    ++counters_.shots;
    Wait(0);
  }
}

void Autoplayer::StopScoping(bool keepShot) {
  if (scopeSince_ < 0) return;
  // A finger held past the shot's half second shoots when it lifts: unless the shot is wanted, the
  // scope's cancel button goes first.
  if (!keepShot && now() - scopeSince_ > 0.5) ClickNamed(kCancelButton);
  scopeSince_ = -1;
  Lift(kFire);
  Push(kLookX, 0, -1);
  Push(kLookY, 0, -1);
}
