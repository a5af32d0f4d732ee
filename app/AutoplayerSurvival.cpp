// The autoplayer in survival: the hunt's hold-to-scope shot, aimed first at what threatens the player.
// It reads the screen as a person does: who is running or charging at it, which gunner has it in its
// sights (its muzzle flashing), what stands in the open, and whether it is being walked on.
#include <algorithm>
#include <string_view>
#include <vector>

#include "app/Autoplayer.h"
#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "enemies/DestroableHelicopterCtRL.h"
#include "enemies/FOVDetection.h"
#include "enemies/SocideBoomber.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/kits/KitEnemy.h"
#include "engine/kits/firstperson/KitWeapon.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/FirstPersonWeapon.h"

namespace {

using engine::Node;
using engine::Vec3;

constexpr std::string_view kFire = "Fire";
constexpr std::string_view kReload = "Reload";
constexpr std::string_view kGiveUpButton = "GiveUpButton";
constexpr double kTap = 0.1;
constexpr float kScopeDegrees = 8.0f;   // the scope comes up once the target is this near the crosshair
constexpr float kLoseDegrees = 16.0f;   // and goes down once it is this far off
constexpr double kReadyMargin = 0.05;
constexpr float kSightRange = 200;
// Metres added to a target's distance by what it is: the threats that come for the player first, the
// gunners that have him in sight next, the stage's grazing animals last; the one followed keeps a lead.
constexpr float kGunnerRank = 200;
constexpr float kAnimalRank = 1000;
constexpr float kFollowedLead = 20;

uint32_t ShotMask() {
  return engine::LayerMask::All & ~(engine::LayerMask::Bit(engine::KitWeapon::kPlayerLayer) |
                                    engine::LayerMask::Bit(engine::KitWeapon::kIgnoreShotsLayer));
}

// Where a person aims on a target: the middle of its first solid box (its body), else its position.
Vec3 AimOf(const Node& target) {
  for (engine::BoxCollider* box : target.GetComponentsInChildren<engine::BoxCollider>(false)) {
    if (box->enabled() && !box->isTrigger()) return box->node().transform.TransformPoint(box->center());
  }
  return target.transform.position();
}

bool Owns(const Node& target, const Node* struck) { return struck && (struck == &target || struck->IsChildOf(target)); }

// Nothing stands between the view and the target's aim point.
bool InSight(const engine::Camera& camera, const Node& target, Vec3 aim) {
  engine::RayHit hit;
  if (!engine::Physics::Segment(camera.node().transform.position(), aim, hit, ShotMask())) return true;
  return Owns(target, hit.collider ? &hit.collider->node() : nullptr);
}

bool CrosshairOn(const engine::Camera& camera, const Node& target) {
  engine::RayHit hit;
  const engine::Transform& view = camera.node().transform;
  if (!engine::Physics::Ray(view.position(), view.forward(), hit, kSightRange, ShotMask())) return false;
  return Owns(target, hit.collider ? &hit.collider->node() : nullptr);
}

}  // namespace

Node* Autoplayer::ChooseThreat(Vec3& aim) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  const Vec3 eye = camera->node().transform.position();
  // The nearest by score of those in sight, the first listed among equals. Sight costs a ray, so the
  // candidates are ranked first and looked at from the best down until one is in sight.
  struct Candidate {
    Node* target;
    Vec3 at;
    float score;
  };
  std::vector<Candidate> candidates;
  auto consider = [&](Node& target, float rank) {
    const Vec3 at = AimOf(target);
    const float score = Vec3::Distance(eye, at) + rank - (&target == threat_.Get() ? kFollowedLead : 0.0f);
    candidates.push_back({&target, at, score});
  };
  for (SocideBoomber* bomber : engine::FindAllOfType<SocideBoomber>()) {
    if (!bomber->IsDie) consider(bomber->node(), bomber->StartFolowing ? 0.0f : kGunnerRank);
  }
  for (AnimalController* animal : engine::FindAllOfType<AnimalController>()) {
    if (animal->killed || animal->isDummyAnimal || animal->isEnvAnimal) continue;
    consider(animal->node(), animal->attacking ? 0.0f : kAnimalRank);
  }
  for (FOVDetection* gunner : engine::FindAllOfType<FOVDetection>()) {
    if (!gunner->isDead && gunner->isInFov) consider(gunner->node(), kGunnerRank);
  }
  for (DestroableHelicopterCtRL* heli : engine::FindAllOfType<DestroableHelicopterCtRL>()) {
    if (!heli->isDead && heli->isInFov) consider(heli->node(), kGunnerRank);
  }
  for (engine::KitEnemy* fighter : engine::FindAllOfType<engine::KitEnemy>()) {
    if (!fighter->dead()) consider(fighter->node(), fighter->playerVisible ? kGunnerRank : kAnimalRank);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  for (const Candidate& c : candidates) {
    if (!InSight(*camera, *c.target, c.at)) continue;
    aim = c.at;
    return c.target;
  }
  return nullptr;
}

void Autoplayer::PlaySurvival(FirstPersonPlayer& player) {
  endSeenAt_ = -1;
  if (huntPlayer_.Get() != &player) {
    huntPlayer_ = &player;
    StopScoping(false);
    threat_ = nullptr;
    reach_ = {};
  }
  if (Node* giveUp = FindClickable(kGiveUpButton)) {
    StopScoping(false);
    Click(giveUp);
    return;
  }
  // While the run walks it on to the next stage the view is not its own.
  if (!MConstants::isGameStarted || MConstants::IslastBullet || MConstants::AutoMove || player.dead() || player.paused) {
    StopScoping(false);
    return;
  }
  auto* gun = dynamic_cast<FirstPersonWeapon*>(player.WeaponInHand());
  Vec3 aim;
  Node* target = ChooseThreat(aim);
  if (target != threat_.Get()) {
    StopScoping(false);
    threat_ = target;
    preyLastAt_ = -1;
    viewCheckAt_ = -1;
  }
  const engine::Camera* camera = engine::Camera::main();
  if (scopeSince_ >= 0) {
    if (!target || !Pressed(kFire)) {
      StopScoping(false);
      return;
    }
    const double held = now() - scopeSince_;
    const float off = SteerAt(aim);
    if (held >= kHuntGiveUpSeconds || off > kLoseDegrees) {
      StopScoping(false);
      return;
    }
    const bool ready = !gun || lastShotAt_ < 0 || now() >= lastShotAt_ + gun->fireRate + kReadyMargin;
    if (held >= kHuntHoldSeconds && ready && player.zoomed && camera && CrosshairOn(*camera, *target)) {
      StopScoping(true);
      lastShotAt_ = now();
      ++counters_.shots;
      Wait(0);
    }
    return;
  }
  if (!gun) return;
  if (!gun->reloading() && gun->ammo > 0 && gun->bulletsLeft < gun->bulletsPerClip && (gun->bulletsLeft == 0 || !target)) {
    if (Hold(kReload, kTap)) ++counters_.reloads;
    return;
  }
  if (!target) return;
  const float off = SteerAt(aim);
  if (off > kScopeDegrees || gun->reloading() || gun->bulletsLeft == 0) return;
  if (Press(kFire)) scopeSince_ = now();
}
