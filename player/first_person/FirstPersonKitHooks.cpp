/*
 * Fits the first-person kit's enemies, pickups, mines and body copies to this game's rules. The
 * game mode decides much of it: survival adds item drops from dead enemies and a time limit on
 * health pickups, and selects which level manager receives the body copy. The hooks keep no state
 * of their own; they read the current player, weapon slots and level through instance references
 * that may be empty.
 */
#include "player/first_person/FirstPersonKitHooks.h"

#include "core/MConstants.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/kits/KitEnemy.h"
#include "engine/kits/MinimapItem.h"
#include "engine/kits/firstperson/KitDecalPool.h"
#include "engine/kits/firstperson/KitHealthPickup.h"
#include "engine/kits/firstperson/KitMine.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "levels/LevelsManager.h"
#include "levels/SurvivalLevelsManager.h"
#include "player/DafualtGunsOff.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"
#include "player/first_person/WeaponPickup.h"

using engine::Node;

namespace {

const engine::Vec3 kDropOffset{1, 1, 1};  // from the enemy's gun to the dropped item, metres

bool InSurvival() { return MConstants::CurrentGameMode == MConstants::GAME_MODES::SURVIVAL_MODE; }

// An unfilled slot does not count as empty, so it causes no weapon drop.
bool GunEmpty(const FirstPersonWeaponSlots& slots, int32_t gunId) {
  const FirstPersonWeapon* gun = slots.Gun(gunId);
  return gun && gun->empty();
}

// Holds a reference and looks it up again after each wait, because the pickup may be gone by then.
engine::Routine SettleHealthPickup(engine::Ref<engine::KitHealthPickup> pickup, bool expires) {
  co_await engine::Seconds{FirstPersonKitHooks::kPickupSettleSeconds};
  if (engine::KitHealthPickup* p = pickup.Get()) {
    if (auto* body = p->GetComponent<engine::RigidBody>()) body->SetKinematic(true);
  }
  if (!expires) co_return;
  // Waits only the remainder, so the total life is kSurvivalPickupSeconds from the start of the
  // routine.
  co_await engine::Seconds{FirstPersonKitHooks::kSurvivalPickupSeconds - FirstPersonKitHooks::kPickupSettleSeconds};
  if (engine::KitHealthPickup* p = pickup.Get()) {
    engine::KitDecalPool::ReleaseStuck(p->node());
    engine::Destroy(&p->node());
  }
}

void HideMinimapIcon(engine::KitMine& mine) {
  if (auto* icon = mine.node().GetComponentInChildren<engine::MinimapItem>(true)) icon->Hide();
}

}  // namespace

bool FirstPersonKitHooks::EnemyMaySeePlayer(engine::KitEnemy& /*enemy*/) { return !MConstants::isGameOver; }

void FirstPersonKitHooks::EnemyCreated(engine::KitEnemy& enemy) {
  enemy.bodyStayTime = kBodyStaySeconds;
  for (size_t i = 0; i < enemy.node().childCount(); ++i) {
    Node* child = enemy.node().child(i);
    // The first direct child with a marker in its subtree wins, and the marker's parent becomes
    // the gun. Without one, gunObj and gunStayTime keep their earlier values.
    auto* marker = child->GetComponentInChildren<DafualtGunsOff>(true);
    if (!marker) continue;
    enemy.gunObj = marker->node().parent();
    enemy.gunStayTime = kGunStaySeconds;
    return;
  }
}

// Returns false outside survival and true in survival, even when nothing drops.
bool FirstPersonKitHooks::EnemyDied(engine::KitEnemy& enemy) {
  if (!InSurvival()) return false;
  Node* gun = enemy.gunObj.Get();
  if (!gun) return true;
  const engine::Vec3 at = gun->transform.position() + kDropOffset;
  const FirstPersonPlayer* player = FirstPersonPlayer::instance.Get();
  const FirstPersonWeaponSlots* slots = FirstPersonWeaponSlots::instance.Get();
  const LevelsManager* level = LevelsManager::instance.Get();
  const Node* item = nullptr;
  // Low health goes before ammunition: if the level has no health item, nothing drops, even with
  // an empty gun.
  if (player && player->hitPoints < kLowHealth) {
    item = level ? level->HealthItem.Get() : nullptr;
  } else if (slots && (GunEmpty(*slots, slots->Gun2) || GunEmpty(*slots, slots->Gun1))) {
    item = enemy.gunItem.Get();
  }
  if (!item) return true;
  // Hidden only once an item is certain, so an enemy that drops nothing keeps its gun visible.
  gun->SetActive(false);
  Node* dropped = enemy.DropItem(*item, at);
  if (auto* pickup = dropped->GetComponent<WeaponPickup>(); pickup && enemy.gunStayTime > 0) {
    pickup->StartRoutine(pickup->DestroyWeapon(enemy.gunStayTime));
  }
  return true;
}

void FirstPersonKitHooks::HealthPickupCreated(engine::KitHealthPickup& pickup) {
  // The upper bound is exclusive: limits of 10 and 20 would give 10 to 19.
  pickup.healthToAdd = static_cast<float>(engine::Random::Int(MConstants::MinPickHealth, MConstants::MaxPickHealth));
  pickup.StartRoutine(SettleHealthPickup(&pickup, InSurvival()));
}

void FirstPersonKitHooks::MineDamaged(engine::KitMine& mine) { HideMinimapIcon(mine); }

void FirstPersonKitHooks::MineDetonating(engine::KitMine& mine) {
  HideMinimapIcon(mine);
  std::vector<engine::SphereCollider*> spheres;
  mine.node().GetComponentsInChildren(spheres, true);
  for (engine::SphereCollider* sphere : spheres) {
    // Only trigger spheres on child nodes go off; the mine's own sphere and solid ones stay
    // enabled.
    if (sphere->isTrigger() && &sphere->node() != &mine.node()) sphere->SetEnabled(false);
  }
}

void FirstPersonKitHooks::BodyCopyMade(Node& copy) {
  // Survival never falls back to LevelsManager, even if its own manager is absent.
  if (InSurvival()) {
    if (SurvivalLevelsManager* survival = SurvivalLevelsManager::instance.Get()) survival->fpBody = &copy;
    return;
  }
  if (LevelsManager* level = LevelsManager::instance.Get()) level->fpBody = &copy;
}
