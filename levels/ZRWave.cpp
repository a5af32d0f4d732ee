/*
 * Runs one wave of a level, from creating its enemies to starting the next wave or ending the
 * level. OnEnable has the spawn points create enemies, and AddEnemy sorts arrivals into a kill
 * list and a side list of dummy and environment animals. StartWave shows them and sends the player
 * to cover, StartAttack opens the fight, and RemoveEnemy takes kills off until OnCleared hands
 * over. The kill list alone decides when the wave is over. The flags started_ and alerted_ let
 * late arrivals catch up, while attacking_ and cleared_ guard the check for a wave with nothing to
 * fight.
 */
#include "levels/ZRWave.h"

#include <algorithm>
#include <limits>

#include "core/MConstants.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/CreateEnemy.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/ZrPlayerUIController.h"
#include "menus/ZRRewardManager.h"
#include "player/WeaponController.h"
#include "player/ZRCover.h"
#include "player/ZRCrossHairController.h"

namespace {

// Enemies for which this holds go to dummyScriptsList and never keep the wave open.
bool OnSideList(const ZREnemyMain& enemy) { return enemy.isDummyAnimal || enemy.isEnvAnimal; }

// Removes the first entry that refers to this enemy. The result tells RemoveEnemy whether the
// enemy was still listed, which is how a repeated report is recognised.
bool Erase(std::vector<engine::Ref<ZREnemyMain>>& list, const ZREnemyMain* enemy) {
  auto it = std::find_if(list.begin(), list.end(), [enemy](const auto& e) { return e.Get() == enemy; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

void ZRWave::RegisterMethods(engine::MethodTable& m) {
  m.Add("StartWave", &ZRWave::StartWave);
  m.Add("StartWaveByWait", &ZRWave::StartWaveByWait);
  m.Add("StartAttack", &ZRWave::StartAttack);
  m.Add("AlertEnemy", &ZRWave::AlertEnemy);
  m.Add("CallEnemy", &ZRWave::CallEnemy);
  m.Add("KillDummyAnimal", &ZRWave::KillDummyAnimal);
  m.Add("OnChageWeaponRequest", &ZRWave::OnChageWeaponRequest);
  m.Add("StopPreyAnimal", &ZRWave::StopPreyAnimal);
  m.Add("ShowDetails", &ZRWave::ShowDetails);
  m.Add("OnplayerRevive", &ZRWave::OnplayerRevive);
}

// The lists and flags are reset before the spawn points run, because AddEnemy shows an enemy at
// once when started_ is still set from an earlier use.
void ZRWave::OnEnable() {
  baseScriptsList.clear();
  dummyScriptsList.clear();
  started_ = false;
  alerted_ = false;
  attacking_ = false;
  cleared_ = false;
  enemiesToSpawnArray.clear();
  for (CreateEnemy* point : node().GetComponentsInChildren<CreateEnemy>()) enemiesToSpawnArray.emplace_back(point);
  for (const auto& point : enemiesToSpawnArray) {
    if (CreateEnemy* p = point.Get()) p->OnCreateEnemy(*this);
  }
  // One creation is expected per spawn point; EndIfNothingToKill compares this number with
  // totalAnmalCreated.
  animalsToCreate = static_cast<int32_t>(enemiesToSpawnArray.size());
  if (isStartWave) StartRoutine(WaitForInitialWave());
  // The door's animator stays off until StartAttack enables it.
  if (engine::Animator* door = doorAnimator.Get()) door->SetEnabled(false);
}

void ZRWave::OnFirstFrame() {
  if (ZrPlayerUIController* side = ZrPlayerUIController::instance.Get()) side->totalWaves += 1;
}

engine::Routine ZRWave::WaitForInitialWave() {
  co_await engine::Until{[this] { return caInitialWave; }};
  StartWave(0);
}

void ZRWave::StartWave(float wait) {
  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  if (side) side->HideIndicator();
  started_ = true;
  attacking_ = false;
  cleared_ = false;
  StartRoutine(WalkToCover(wait));
  // The tallies are rebuilt from the kill list alone, so side-list animals do not appear in the
  // wave details.
  waveDetailsDictionary.clear();
  for (const auto& enemy : baseScriptsList) {
    ZREnemyMain* e = enemy.Get();
    if (!e) continue;
    e->node().SetActive(true);
    CountKind(e->animalId);
  }
  for (const auto& enemy : dummyScriptsList) {
    ZREnemyMain* e = enemy.Get();
    if (!e) continue;
    e->node().SetActive(true);
    // With several prey animals the last one in the list is kept, and KillDummyAnimal strikes that
    // one.
    if (e->isPreyAnimal) preAnimal = e;
  }
}

// Three enemies of one kind end up as a single entry with 3 to kill and 0 killed.
void ZRWave::CountKind(ENEMY_AI kind) {
  const std::string key(EnemyKindName(kind));
  auto it = waveDetailsDictionary.find(key);
  if (it != waveDetailsDictionary.end()) {
    it->second.totalEnemiesToKill += 1;
    return;
  }
  waveDetailsDictionary.emplace(key, WaveDetails{1, 0, kind});
}

engine::Routine ZRWave::WalkToCover(float wait) {
  co_await engine::Seconds{wait};
  AIWaypointsContainer* container = waypointsContainer.Get();
  ZRCover* cover = zrCover.Get();
  // The walk ends exactly on the crouched cover pose.
  if (container && cover && cover->playerPoint) container->waypoints.push_back(cover->playerPoint);
  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  if (FollowWayPoints* walker = side ? side->followWayPoints.Get() : nullptr) {
    // Without a container the walker gets an empty path, but it still receives this wave.
    walker->StartMoving(container ? container->waypoints : std::vector<engine::Ref<engine::Node>>{}, this);
  } else {
    engine::Log::Error("ZRWave '", name(), "': no cover walker on the wave HUD; the player stays where it is");
  }
  if (side) {
    side->SetWaveDetail(waveDetailsDictionary);
    side->OnNextWave();
  }
  LevelsManager* levels = LevelsManager::instance.Get();
  Level* level = levels ? levels->PlayedLevel() : nullptr;
  if (level && level->continuosRunningMission) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->RegisteredEnemyToKill = level->RegisterEnemyToKill;
  }
  co_await engine::Seconds{kImmediateAttackDelay};
  // Timed from the order to walk, not from the arrival in cover, so the alert does not depend on
  // StartAttack.
  if (isAttackImmediatly) AlertEnemy();
}

// The chosen path when the previous wave was cleared during an air strike. The strike flag is
// dropped after kAirStrikeWait, and the given wait then applies on top, inside StartWave.
engine::Routine ZRWave::StartWaveByWait(float wait) {
  co_await engine::Seconds{kAirStrikeWait};
  MConstants::isAIrStrike = false;
  StartWave(wait);
}

// Enemies are alerted at once, after attackWaitTime, or both, as the two settings say. With
// neither set, the fight opens without an alert from here.
void ZRWave::StartAttack() {
  if (isAlertOnWaveStart) AlertEnemy();
  if (isAttackByWait) StartRoutine(AttackByWait());
  if (!baseScriptsList.empty()) SetCrosshairTarget(GetClosestEnemy());
  if (ObjectToActive) {
    if (engine::Node* extra = SceneObjectToActive.Get()) extra->SetActive(true);
  }
  // Called by name, so the string must match the one in RegisterMethods.
  if (IsChangeWeaon) CallLater("OnChageWeaponRequest", kWeaponChangeDelay);
  if (engine::Animator* door = doorAnimator.Get()) door->SetEnabled(true);
  // Must be set before the call below, which returns at once while attacking_ is false.
  attacking_ = true;
  EndIfNothingToKill();
}

void ZRWave::EndIfNothingToKill() {
  // An empty kill list is not enough: with four spawn points and three creations the wave waits
  // for the fourth. cleared_ stops a second clearing when the last enemy fell before the attack
  // began.
  if (!attacking_ || cleared_ || !baseScriptsList.empty() || totalAnmalCreated < animalsToCreate) return;
  engine::Log::Warning("ZRWave '", name(), "': the player is in cover and the wave has no enemy to fight; it is cleared");
  OnCleared();
}

engine::Routine ZRWave::AttackByWait() {
  co_await engine::Seconds{attackWaitTime};
  AlertEnemy();
}

void ZRWave::AlertEnemy() {
  // Set first, so an enemy added while the handlers below run is alerted by AddEnemy.
  alerted_ = true;
  // Copies: an alerted enemy may leave the wave inside its own handler.
  const auto kill = baseScriptsList;
  for (const auto& enemy : kill) {
    // Reserve enemies are passed over and wait for CallEnemy.
    if (ZREnemyMain* e = enemy.Get(); e && !e->isReserveEnemy) e->OnAlertEnemy();
  }
  const auto side = dummyScriptsList;
  for (const auto& enemy : side) {
    if (ZREnemyMain* e = enemy.Get()) e->OnAlertEnemy();
  }
}

// Brings in reserves after a kill that leaves others in the list. With reserveEnemyCallCount at 2
// and three reserves waiting, one call alerts two and the next call the third.
void ZRWave::CallEnemy() {
  int called = 0;
  const auto kill = baseScriptsList;
  for (const auto& enemy : kill) {
    if (called >= reserveEnemyCallCount) break;
    ZREnemyMain* e = enemy.Get();
    if (!e || !e->isReserveEnemy) continue;
    // Cleared before the alert and before the search below, since GetClosestEnemy ignores
    // reserves.
    e->isReserveEnemy = false;
    ++called;
    e->OnAlertEnemy();
  }
  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  ZRCrossHairController* crosshair = side ? side->zRCrossHairController.Get() : nullptr;
  // A target already held is left alone. When only reserves were left, RemoveEnemy found no
  // target, and this gives the crosshair one of those just called.
  if (crosshair && !crosshair->enemy) crosshair->SetEnemy(GetClosestEnemy(), true);
}

// Distances are measured from the cover walker. The result is the chest bone rather than the
// enemy's root, and it is empty when nobody qualifies.
engine::Ref<engine::Node> ZRWave::GetClosestEnemy() const {
  if (baseScriptsList.empty()) return {};
  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  FollowWayPoints* walker = side ? side->followWayPoints.Get() : nullptr;
  if (!walker) {
    engine::Log::Error("ZRWave '", name(), "': no cover walker to measure the closest enemy from");
    return {};
  }
  const engine::Vec3 from = walker->transform().position();
  const ZREnemyMain* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& enemy : baseScriptsList) {
    const ZREnemyMain* e = enemy.Get();
    // A held-back enemy is no target, nor one without a chest to follow yet (it has not come into play:
    // a rider still on its vehicle), which would leave the crosshair without a target.
    if (!e || e->isReserveEnemy || !e->chestBoneTransform) continue;
    const float d = engine::Vec3::Distance(from, e->transform().position());
    if (d < bestDistance) {  // strictly nearer: on a tie the earlier one stays
      bestDistance = d;
      best = e;
    }
  }
  return best ? best->chestBoneTransform : engine::Ref<engine::Node>{};
}

// Before the wave starts an arrival is merely listed, and StartWave shows it later.
void ZRWave::AddEnemy(ZREnemyMain* enemy) {
  if (!enemy) return;
  if (OnSideList(*enemy)) {
    dummyScriptsList.emplace_back(enemy);
    return;
  }
  baseScriptsList.emplace_back(enemy);
  // An enemy that arrives after its wave has begun would otherwise stay hidden in the kill list and
  // the wave could never be cleared: it joins the fight.
  if (started_) {
    enemy->node().SetActive(true);
    if (alerted_ && !enemy->isReserveEnemy) enemy->OnAlertEnemy();
  }
}

void ZRWave::RemoveEnemy(ZREnemyMain* enemy) {
  if (!enemy) return;
  // Side-list animals leave the kill tallies untouched. An environment animal is dropped from its
  // list, unless it also carries the dummy mark; dummies stay listed.
  if (enemy->isEnvAnimal) {
    if (!enemy->isDummyAnimal) Erase(dummyScriptsList, enemy);
    return;
  }
  if (enemy->isDummyAnimal) return;
  // Only an enemy of the kill list leaves it: a second report of a kill, or one of another wave, must
  // not count its kind again or clear the wave a second time.
  if (!Erase(baseScriptsList, enemy)) return;

  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  const std::string key(EnemyKindName(enemy->animalId));
  // A kind without an entry from StartWave changes neither the display nor the reward count,
  // though its enemy has still left the kill list.
  if (auto it = waveDetailsDictionary.find(key); it != waveDetailsDictionary.end()) {
    it->second.totalEnemiesKilled += 1;
    if (side) side->SetWaveDetail(waveDetailsDictionary);
    ZRRewardManager::SetKillCount(enemy->animalId);
  }

  if (!baseScriptsList.empty()) {
    // Done before CallEnemy, which fills the crosshair only if this search left it empty.
    SetCrosshairTarget(GetClosestEnemy());
    CallEnemy();
    return;
  }
  OnCleared();
}

void ZRWave::OnCleared() {
  cleared_ = true;
  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  if (nextWave && !isFinalWave) {
    // Has to come before the next wave's start: its OnEnable resets the lists and flags that
    // StartWave builds on, so the reverse order would wipe started_ again.
    nextWave->SetActive(true);
    if (ZRWave* next = nextWave->GetComponent<ZRWave>()) {
      if (MConstants::isAIrStrike) {
        // The routine is started on the next wave, so it belongs to that object and not to this
        // one.
        next->StartRoutine(next->StartWaveByWait(0));
      } else {
        next->StartWave(kNextWaveWait);
      }
      MConstants::isWaveEnd = true;
    }
  }
  if (isFinalWave) {
    // The first end of the level stands: a win after a death must not turn the loss into a win.
    if (!MConstants::isGameOver) MConstants::isPlayerWin = true;
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) {
      hud->GameOver();
    } else {
      engine::Log::Error("ZRWave '", name(), "': the final wave is cleared but there is no HUD to end the level");
    }
  }
  if (side) side->ShowHideMissionInfo(false, "");
  // Drops the target last, without snapping, since this wave has nobody left to aim at.
  SetCrosshairTarget({}, false);
}

void ZRWave::SetCrosshairTarget(engine::Ref<engine::Node> target, bool snap) {
  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  if (ZRCrossHairController* crosshair = side ? side->zRCrossHairController.Get() : nullptr) {
    crosshair->SetEnemy(target, snap);
  }
}

void ZRWave::KillDummyAnimal() {
  // A prey animal takes the blow alone. Without one, it falls on the whole side list except
  // environment animals.
  if (ZREnemyMain* prey = preAnimal.Get()) {
    prey->TakeDamage(kDummyKillDamage, engine::Vec3::Zero(), false);
    return;
  }
  const auto side = dummyScriptsList;
  for (const auto& enemy : side) {
    if (ZREnemyMain* e = enemy.Get(); e && !e->isEnvAnimal) e->TakeDamage(kDummyKillDamage, engine::Vec3::Zero(), false);
  }
}

bool ZRWave::CanThrowArrow() const { return !baseScriptsList.empty(); }

// Drawing an enemy also pauses it, so this is no plain query. Null comes back for an empty kill
// list or an entry whose enemy is gone, which CanThrowArrow does not rule out.
engine::Node* ZRWave::GetAnimal() {
  if (baseScriptsList.empty()) return nullptr;
  const int index = engine::Random::Int(0, static_cast<int>(baseScriptsList.size()));
  ZREnemyMain* e = baseScriptsList[static_cast<size_t>(index)].Get();
  if (!e) return nullptr;
  e->PauseOnArrow();
  return &e->node();
}

void ZRWave::OnChageWeaponRequest() {
  ZrPlayerUIController* side = ZrPlayerUIController::instance.Get();
  if (WeaponController* weapons = side ? side->weaponController.Get() : nullptr) {
    weapons->SelectWeapon(weaponId);
  } else {
    engine::Log::Error("ZRWave '", name(), "': no weapon controller to switch to weapon ", weaponId);
  }
  // The dummy model is hidden even when no weapon controller was found.
  if (engine::Node* model = dummyWeapon.Get()) model->SetActive(false);
}
