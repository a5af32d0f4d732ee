// The autoplayer in survival: the hunt's hold-to-scope shot, aimed first at what threatens the player.
// It reads the screen as a person does: who is running or charging at it, which gunner has it in its
// sights (its muzzle flashing), what stands in the open, and whether it is being walked on.
#include <algorithm>
#include <string_view>
#include <vector>

#include "app/Autoplayer.h"
#include "app/AutoplaySight.h"
#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "enemies/DestroableHelicopterCtRL.h"
#include "enemies/FOVDetection.h"
#include "enemies/SocideBoomber.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/kits/KitEnemy.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "player/first_person/FirstPersonPlayer.h"

namespace {

using engine::Node;
using engine::Vec3;

constexpr std::string_view kGiveUpButton = "GiveUpButton";
// Metres added to a target's distance by what it is: the threats that come for the player first, the
// gunners that have him in sight next, the stage's grazing animals last; the one followed keeps a lead.
constexpr float kGunnerRank = 200;
constexpr float kAnimalRank = 1000;
constexpr float kFollowedLead = 20;

// Where a person aims on a target: the middle of its first solid box (its body), else its position.
Vec3 AimOf(const Node& target) {
  for (engine::BoxCollider* box : target.GetComponentsInChildren<engine::BoxCollider>(false)) {
    if (box->enabled() && !box->isTrigger()) return box->node().transform.TransformPoint(box->center());
  }
  return target.transform.position();
}

// Nothing stands between the view and the target's aim point.
bool InSight(const engine::Camera& camera, const Node& target, Vec3 aim) {
  engine::RayHit hit;
  if (!engine::Physics::Segment(camera.node().transform.position(), aim, hit, autoplay::ShotMask())) return true;
  return autoplay::Owns(target, hit.collider ? &hit.collider->node() : nullptr);
}

}  // namespace

Autoplayer::Threat Autoplayer::ChooseThreat(bool unseenGunners) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return {};
  const Vec3 eye = camera->node().transform.position();
  // The nearest by score of those in sight, the first listed among equals. Sight costs a ray, so the
  // candidates are ranked first and looked at from the best down until one is in sight.
  struct Candidate {
    Node* target;
    Vec3 at;
    float rank;
    float score;
  };
  std::vector<Candidate> candidates;
  auto consider = [&](Node& target, float rank) {
    const Vec3 at = AimOf(target);
    const float score = Vec3::Distance(eye, at) + rank - (&target == threat_.Get() ? kFollowedLead : 0.0f);
    candidates.push_back({&target, at, rank, score});
  };
  for (SocideBoomber* bomber : engine::FindAllOfType<SocideBoomber>()) {
    if (!bomber->IsDie) consider(bomber->node(), bomber->StartFolowing ? 0.0f : kGunnerRank);
  }
  for (AnimalController* animal : engine::FindAllOfType<AnimalController>()) {
    if (animal->killed || animal->isDummyAnimal || animal->isEnvAnimal) continue;
    consider(animal->node(), animal->attacking ? 0.0f : kAnimalRank);
  }
  // A gunner that does not see the player is no threat; in a hunt it is still to be killed.
  auto gunner = [&](Node& target, bool dead, bool seesPlayer) {
    if (!dead && (seesPlayer || unseenGunners)) consider(target, seesPlayer ? kGunnerRank : kAnimalRank);
  };
  for (FOVDetection* post : engine::FindAllOfType<FOVDetection>()) gunner(post->node(), post->isDead, post->isInFov);
  for (DestroableHelicopterCtRL* heli : engine::FindAllOfType<DestroableHelicopterCtRL>()) {
    gunner(heli->node(), heli->isDead, heli->isInFov);
  }
  for (engine::KitEnemy* fighter : engine::FindAllOfType<engine::KitEnemy>()) {
    if (!fighter->dead()) consider(fighter->node(), fighter->playerVisible ? kGunnerRank : kAnimalRank);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  for (const Candidate& c : candidates) {
    if (InSight(*camera, *c.target, c.at)) return {c.target, c.at, c.rank < kAnimalRank};
  }
  return {};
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
  const Threat threat = ChooseThreat(false);
  ShootAt(player, {threat.target, threat.aim, false});
}
