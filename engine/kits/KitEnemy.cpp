/*
 * Runs an enemy's health, sight, attacks and death. A hit lands on KitDamage directly or through a
 * KitEnemyZone that scales it, and the hit that uses up the hit points makes the KitEnemy on the
 * same node die. Until then the brain checks each frame whether it sees the player, turns to him
 * and strikes on a timer. KitGame decides whether the enemy may see the player and whether a death
 * still drops the gun.
 */
#include "engine/kits/KitEnemy.h"

#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/kits/firstperson/KitGame.h"
#include "engine/kits/firstperson/KitPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

constexpr float kDropForward = 0.45f;  // metres along the enemy's forward direction a dropped item moves

}  // namespace

void KitDamage::ApplyDamage(float amount) {
  if (dead_) return;
  hitPoints -= amount;
  if (hitPoints > 0) return;
  // Set before the drop and Die, so damage arriving during them cannot cause a second death.
  dead_ = true;
  if (Node* item = dropItem.Get()) {
    Node* copy = Instantiate(*item, transform().position(), item->transform.rotation());
    copy->SetActive(true);
    dropped_ = copy;
  }
  if (auto* brain = GetComponent<KitEnemy>()) brain->Die();
}

void KitDamage::ApplyDamage(float amount, Vec3 /*attackerPosition*/) {
  // The shot gives the attacker away: the brain turns to him even from outside its field of view.
  if (auto* brain = GetComponent<KitEnemy>(); brain && !dead_) brain->heardPlayer = true;
  ApplyDamage(amount);
}

void KitEnemy::RegisterMethods(MethodTable& m) { m.Add("HideBody", &KitEnemy::HideBody); }

void KitEnemy::OnCreate() { KitGame::Current().EnemyCreated(*this); }

void KitEnemy::OnFrame() {
  if (dead_) return;
  if (!CanSeePlayer()) return;
  const Node* aim = target.Get();
  if (!aim) return;
  Vec3 toward = aim->transform.position() - transform().position();
  // Dropping the height difference keeps the enemy upright; a player straight above or below
  // leaves no direction, hence the length check.
  toward.y = 0;
  if (toward.SqrMagnitude() > 0) {
    const Quat facing = Quat::LookRotation(toward.Normalized());
    transform().SetRotation(Quat::RotateTowards(transform().rotation(), facing, turnSpeed * Time::deltaTime()));
  }
  KitPlayer* player = aim->GetComponent<KitPlayer>();
  const float now = Time::time();
  if (!player || now < nextAttack_) return;
  if (Vec3::Distance(aim->transform.position(), transform().position()) > attackRange) return;
  // The timer starts only on a strike: with an interval of 2, one at time 10 allows the next from
  // 12, and an enemy coming into range later strikes at once.
  nextAttack_ = now + attackInterval;
  attacks_ += 1;
  player->ApplyDamage(attackDamage);
}

void KitEnemy::Forget() {
  target.Reset();
  targetEnemy.Reset();
  heardPlayer = false;
  playerVisible = false;
}

bool KitEnemy::CanSeePlayer() {
  if (!KitGame::Current().EnemyMaySeePlayer(*this)) {
    Forget();
    return false;
  }
  // The failures below clear only visibility; target and heardPlayer stay until Forget.
  playerVisible = false;
  KitPlayer* player = KitPlayer::current.Get();
  if (!player || player->dead() || !player->isActiveAndEnabled()) return false;
  const Vec3 eye = transform().position() + Vec3::Up() * eyeHeight;
  const Vec3 to = player->transform().position() + Vec3::Up() * eyeHeight - eye;
  const float distance = to.Magnitude();
  if (distance > sightRange) return false;
  // The angle is measured from straight ahead, so a field of view of 90 allows 45 degrees to each
  // side. Having heard the player lifts this limit, but not the range or the line of sight.
  if (distance > 0 && Vec3::Angle(transform().forward(), to) > fieldOfView * 0.5f && !heardPlayer) return false;
  RayHit hit;
  if (distance > 0 && Physics::Ray(eye, to / distance, hit, distance, sightMask, false)) {
    // Something stands between them unless it is the player himself or the enemy's own body.
    const Node& struck = hit.collider->node();
    if (!struck.IsChildOf(player->node()) && &struck != &player->node() && !struck.IsChildOf(node()) &&
        &struck != &node()) {
      return false;
    }
  }
  playerVisible = true;
  target = &player->node();
  return true;
}

void KitEnemy::Die() {
  if (dead_) return;
  dead_ = true;
  // A true result from KitGame skips the gun drop.
  if (!KitGame::Current().EnemyDied(*this)) {
    Node* gun = gunObj.Get();
    if (gun && gunItem) {
      gun->SetActive(false);
      DropItem(*gunItem, gun->transform.position());
      Log::Info("Drop Enemy gun");
    }
  }
  Forget();
  for (const std::string& message : deathMessages) node().CallMethod(message);
  // The delayed call names the method registered in RegisterMethods. A stay time of 0 or less
  // leaves the body in place.
  if (bodyStayTime > 0) CallLater("HideBody", bodyStayTime);
  SetEnabled(false);
}

Node* KitEnemy::DropItem(const Node& item, Vec3 position) {
  Node* copy = Instantiate(item, position, item.transform.rotation());
  copy->transform.Rotate(gunItemRotation);
  // The push follows the enemy's forward direction, not that of the copy just rotated.
  copy->transform.SetPosition(copy->transform.position() + transform().forward() * kDropForward);
  copy->SetActive(true);
  std::vector<Collider*> body;
  node().GetComponentsInChildren(body, true);
  std::vector<Collider*> own;
  copy->GetComponentsInChildren(own, true);
  for (Collider* a : own) {
    // Each pair needs its own call: 2 item colliders and 5 on the body make 10. Without this the
    // item could collide with the body it appears in.
    for (Collider* b : body) Physics::IgnoreCollision(a, b);
  }
  return copy;
}

void KitEnemy::HideBody() { node().SetActive(false); }

void KitEnemyZone::OnFirstFrame() {
  // A brain assigned beforehand is kept; otherwise the nearest one up the hierarchy is used.
  if (!brain) brain = GetComponentInParent<KitEnemy>(true);
}

KitDamage* KitEnemyZone::Receiver() const {
  const KitEnemy* enemy = brain.Get();
  return enemy ? enemy->GetComponent<KitDamage>() : nullptr;
}

void KitEnemyZone::ApplyDamage(float amount, Vec3 attackerPosition) {
  // With a multiplier of 2, a hit of 10 costs 20; without a receiver the hit is dropped.
  if (KitDamage* receiver = Receiver()) receiver->ApplyDamage(amount * damageMultiplier, attackerPosition);
}

}  // namespace engine
