#pragma once
// The steps the sight-cone gunners share (the post or drone, and the gunner helicopter): watching
// the cone each frame and firing one shot of a burst at the player in view. Each gunner keeps its own
// fields under the same names; these read and write them.
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/kits/SmoothFollow.h"
#include "engine/tween/TweenPath.h"
#include "player/first_person/FirstPersonPlayer.h"

namespace sight_gunner {

/// Whether the player stands in the cone; while he does the gun and the body turn to him and a follow
/// component on the gunner takes over from its flight path. The muzzle flash goes off out of sight.
template <typename Gunner>
void Watch(Gunner& g, engine::TweenPath* flightPath, bool (*inFOV)(const engine::Node&, const engine::Node&, float,
                                                                     float, uint32_t)) {
  const engine::Node* target = g.player.Get();
  g.isInFov = target && inFOV(g.node(), *target, g.maxAngle, g.maxRadius, g.playerMask);
  if (!g.isInFov) {
    if (engine::Node* flash = g.muzzle.Get()) flash->SetActive(false);
    return;
  }
  const engine::Vec3 at = target->transform.position();
  if (engine::Node* gun = g.gun.Get()) gun->transform.LookAt(at);
  if (engine::Node* body = g.parentRoot.Get()) {
    body->transform.LookAt(engine::Vec3(at.x, body->transform.position().y, at.z));
  }
  if (auto* follow = g.template GetComponent<engine::SmoothFollow>()) {
    follow->target = g.player;
    if (flightPath) flightPath->Kill();
  }
}

/// The shot after a burst's pause: it hurts when the draw from 0 to 99 is above `hitDraw` (counted in
/// `hits`), and the aim's scratch values are kept. False when the player is gone.
template <typename Gunner>
bool Shoot(Gunner& g, int hitDraw, int& hits) {
  FirstPersonPlayer* target = FirstPersonPlayer::instance.Get();
  if (!target) return false;
  if (engine::Random::Int(0, 100) > hitDraw) {
    ++hits;
    target->ApplyDamage(g.PlayerDamage, nullptr, false);
  }
  g.rayOrigin = g.transform().position() + engine::Vec3(0, 2, 0);
  g.targetPos = target->transform().position();
  const engine::Vec3 to = g.targetPos - g.rayOrigin;
  g.targetDir = to.Magnitude() > 1e-5f ? to.Normalized() : engine::Vec3::Zero();
  return true;
}

}  // namespace sight_gunner
