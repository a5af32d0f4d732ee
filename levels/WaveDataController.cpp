/*
 * Spawning runs as a chain: RandomSpawner finds a spot, SpowningWait pauses, HandelWaves draws a
 * kind and calls Spawn, then RandomSpawner is called again until the wave's kinds are used up. A
 * second path starts in OnFrame, where a death leads to wavecount, which closes the wave at its
 * last kill and restarts the chain if it is idle. Both paths work on the current WaveData, whose
 * counts are lowered in place, and share waiting_, which keeps a second chain from starting during
 * the pause.
 */
#include "levels/WaveDataController.h"

#include <algorithm>

#include "enemies/FOVDetection.h"
#include "enemies/SocideBoomber.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/kits/KitEnemy.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "player/first_person/FirstPersonPlayer.h"

using engine::Vec3;

namespace {

// The values index the array of remaining counts in HandelWaves, so the order here and there must
// stay the same.
enum Kind { kBomber = 0, kKnife = 1, kGunner = 2, kFlying = 3 };

engine::Node* Pick(const std::vector<engine::Ref<engine::Node>>& templates) {
  if (templates.empty()) return nullptr;
  return templates[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(templates.size())))].Get();
}

// A 5 % rise in whole numbers, as the counts are kept: values under 100 do not grow.
int32_t Tougher(int32_t value) { return value + (value / 100) * 5; }
// Fractions are kept here, so small values do grow: 50 becomes 52.5, then 55.125 on the next
// repeat.
float Tougher(float value) { return value + value / 100 * 5; }

}  // namespace

void WaveDataController::RegisterMethods(engine::MethodTable& m) {
  m.Add("RandomSpawner", &WaveDataController::RandomSpawner);
  m.Add("HandelWaves", &WaveDataController::HandelWaves);
  // RandomSpawner and Fallback start the routine by this string, so a rename has to reach all
  // three places.
  m.Add("SpowningWait", &WaveDataController::SpowningWait);
  m.Add("wavecount", &WaveDataController::wavecount);
}

void WaveDataController::OnCreate() {
  Instance = this;
  WaveId = 0;
}

// Null when WaveId lies outside the list or the entry is empty. Spawn dereferences the result
// unchecked and relies on HandelWaves having tested it.
WaveData* WaveDataController::Current() const {
  if (WaveId < 0 || static_cast<size_t>(WaveId) >= Waves.size()) return nullptr;
  return Waves[static_cast<size_t>(WaveId)].Get();
}

// Has to run before the wave's first spawn or kill, because both lower the record in place and
// wavecount restores a repeated wave from these copies.
void WaveDataController::NoteStart(const WaveData& wave) {
  TempTotalEnemy = wave.TotalEnemy;
  TempGunner = wave.TotalGunner;
  TempknifeEnemy = wave.TotalknifeEnemy;
  TempsucideBoomber = wave.TotalSucideBumber;
  TemptotalFlyEnemy = wave.TotalFlyingenemy;
}

void WaveDataController::OnFirstFrame() {
  // The first wave's counts are noted too, so a list of one wave repeats it whole.
  if (const WaveData* wave = Current()) NoteStart(*wave);
  RandomSpawner();
}

// All tries happen within this one call. count runs from 0 to 10, so eleven probes may fail before
// Fallback takes over.
void WaveDataController::RandomSpawner() {
  const HudMenuManager* hud = HudMenuManager::instance.Get();
  const FirstPersonPlayer* player = hud ? hud->player.Get() : nullptr;
  if (!player) player = FirstPersonPlayer::instance.Get();
  if (!player) {
    engine::Log::Error("WaveDataController: no first-person player to spawn in front of");
    return;
  }
  const engine::Transform& p = player->transform();
  const Vec3 at = p.position();
  for (count = 0;; ++count) {
    // Ahead of the player, the draw's offset in the player's own frame: to his right, up and on ahead.
    const Vec3 offset(engine::Random::Float(10, 50), engine::Random::Float(2, 20), engine::Random::Float(2, 20));
    // With DistanceToplayer at 5 the point lies 7 to 25 metres ahead of the player and 10 to 50 to
    // his right.
    SpawnPosition = at + p.forward() * static_cast<float>(DistanceToplayer) + p.rotation() * offset;
    engine::RayHit hit;
    const Vec3 from = SpawnPosition + Vec3(0, kProbeHeight, 0);
    // The sweep starts 500 above the search point and ends 100 below it, so ground somewhat lower
    // than the player is still found. A hit on another layer rejects the point.
    if (engine::Physics::SphereSweep(from, spherecastradias, Vec3::Down(), hit, kProbeLength) && hit.collider &&
        hit.collider->node().layer == kGroundLayer && Vec3::Distance(hit.point, at) > kMinPlayerDistance) {
      engine::Log::Info("hasTarget =========================");
      enemySpawningPostion = hit.point;
      StartRoutine("SpowningWait");
      count = 0;
      return;
    }
    if (count >= kMaxRetries) break;
  }
  Fallback();
}

// Chooses one of the level's fixed points without probing the ground, then joins the same chain as
// a successful search.
void WaveDataController::Fallback() {
  count = 0;
  const LevelsManager* level = LevelsManager::instance.Get();
  const auto* points = level ? &level->survivalModeSpwanPoints : nullptr;
  if (!points || points->empty()) {
    engine::Log::Error("WaveDataController: no ground found and no fallback spawn points");
    return;
  }
  const int n = static_cast<int>(points->size());
  int i = engine::Random::Int(0, n);
  const FirstPersonPlayer* player = FirstPersonPlayer::instance.Get();
  const engine::Node* point = (*points)[static_cast<size_t>(i)].Get();
  // The n > 1 test keeps the swap inside the list: a lone point is used however near the player
  // is. With three points, index 2 becomes 1 and index 0 becomes 1; the neighbour's own distance
  // is not tested.
  if (point && player && Vec3::Distance(point->transform.position(), player->transform().position()) <= kFallbackMinDistance &&
      n > 1) {
    i = i == n - 1 ? i - 1 : i + 1;
    point = (*points)[static_cast<size_t>(i)].Get();
  }
  if (!point) return;
  enemySpawningPostion = point->transform.position();
  StartRoutine("SpowningWait");
}

engine::Routine WaveDataController::SpowningWait() {
  waiting_ = true;
  co_await engine::Seconds(kSpawnWait);
  // Cleared before HandelWaves, since from here on the pause is over. A wave that ends during the
  // pause needs no new chain: this one wakes up and spawns from the new current wave.
  waiting_ = false;
  HandelWaves();
}

void WaveDataController::HandelWaves() {
  WaveData* wave = Current();
  if (!wave) return;
  const int32_t left[] = {wave->TotalSucideBumber, wave->TotalknifeEnemy, wave->TotalGunner, wave->TotalFlyingenemy};
  // This is where the chain ends once a wave is fully spawned. It also guards the redraw below,
  // which could never finish with all four counts at zero.
  if (std::all_of(std::begin(left), std::end(left), [](int32_t n) { return n <= 0; })) return;
  // A kind used up draws again.
  int kind = engine::Random::Int(0, 4);
  while (left[kind] <= 0) kind = engine::Random::Int(0, 4);
  Spawn(kind);
  // The next search begins at once, so the pause in SpowningWait alone sets the gap between two
  // enemies.
  RandomSpawner();
}

// Expects a current wave and a kind that still has enemies left. The kind's count goes down before
// the template is looked up, so a kind without templates cannot hold up the chain.
void WaveDataController::Spawn(int kind) {
  WaveData& wave = *Current();
  const engine::Quat effectTurn = engine::Quat::Euler(-90, 0, 0);
  auto effect = [&] {
    if (const engine::Node* fx = ParticleTemplate.Get()) engine::Instantiate(*fx, enemySpawningPostion, effectTurn);
  };
  engine::Node* templ = nullptr;
  Vec3 where = enemySpawningPostion;
  switch (kind) {
    case kBomber:
      wave.TotalSucideBumber -= 1;
      templ = Pick(SucideBoomberTemplate);
      if (auto* bomber = templ ? templ->GetComponent<SocideBoomber>() : nullptr) {
        // Written to the template before it is instantiated, as are the hit points and damage
        // below. The upper end is excluded, so the defaults 1 and 2 give 1.
        bomber->ShootCount = static_cast<float>(engine::Random::Int(wave.MinSucideShootCount, wave.MaxSucideShootCount));
      }
      effect();
      break;
    case kKnife:
    case kGunner: {
      const bool knife = kind == kKnife;
      (knife ? wave.TotalknifeEnemy : wave.TotalGunner) -= 1;
      templ = Pick(knife ? knifeEnmyTemplate : GunnerTemplate);
      if (templ) {
        if (auto* damage = templ->GetComponent<engine::KitDamage>()) {
          damage->hitPoints = knife ? engine::Random::Float(wave.MinknifeEnemyHealth, wave.MaxknifeEnemyHealth)
                                    : engine::Random::Float(wave.MinGunnerHealth, wave.MaxGunnerHealth);
        }
        if (auto* brain = templ->GetComponent<engine::KitEnemy>()) {
          brain->attackDamage = knife ? wave.knifeEnemyDamageToPlayer : wave.GunnerDamageToPlayer;
          if (!knife) brain->attackRange = wave.GunnerShootRange;
        }
      }
      effect();
      break;
    }
    // The flying kind. It is shifted along the world axes from the ground point, up to 30 sideways
    // and 10 to 20 up, and gets no spawn effect.
    default:
      wave.TotalFlyingenemy -= 1;
      templ = Pick(FlyingEnemyTemplate);
      where += Vec3(engine::Random::Float(-30, 30), engine::Random::Float(10, 20), 0);
      break;
  }
  if (!templ) {
    engine::Log::Error("WaveDataController: no template for enemy kind ", kind);
    return;
  }
  engine::Node* enemy = engine::Instantiate(*templ, where, engine::Quat::Identity());
  enemy->SetActive(true);
  ++spawned_;
  live_.emplace_back(enemy);
}

// The first of the three components found decides. An enemy with none of them is never reported
// dead here and is counted when its node is gone.
bool WaveDataController::Dead(const engine::Node& enemy) {
  if (const auto* bomber = enemy.GetComponent<SocideBoomber>()) return bomber->IsDie;
  if (const auto* damage = enemy.GetComponent<engine::KitDamage>()) return damage->dead();
  if (const auto* gunner = enemy.GetComponent<FOVDetection>()) return gunner->isDead;
  return false;
}

void WaveDataController::OnFrame() {
  // Each spawned enemy's death counts once; a removed body counts as the death it was.
  for (size_t i = 0; i < live_.size();) {
    const engine::Node* enemy = live_[i].Get();
    if (enemy && !Dead(*enemy)) {
      ++i;
      continue;
    }
    // The index stays put, because the next entry has moved into this slot.
    live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
    wavecount();
  }
}

void WaveDataController::wavecount() {
  WaveData* wave = Current();
  if (!wave) return;
  // With TotalEnemy at 3, two kills bring it to 1 and the third falls through as the last.
  if (wave->TotalEnemy >= 2) {
    wave->TotalEnemy -= 1;
    return;
  }
  // The wave's last kill: the next wave, or the last one again, tougher.
  if (static_cast<size_t>(WaveId) + 1 < Waves.size()) {
    WaveId += 1;
    if (const WaveData* next = Current()) NoteStart(*next);
  } else {
    // The kinds come back in their starting numbers; only shoot counts and healths rise, and those
    // rises add up over repeats.
    wave->TotalEnemy = TempTotalEnemy;
    wave->TotalGunner = TempGunner;
    wave->TotalknifeEnemy = TempknifeEnemy;
    wave->TotalSucideBumber = TempsucideBoomber;
    wave->TotalFlyingenemy = TemptotalFlyEnemy;
    wave->MaxSucideShootCount = Tougher(wave->MaxSucideShootCount);
    wave->MinSucideShootCount = Tougher(wave->MinSucideShootCount);
    wave->MinknifeEnemyHealth = Tougher(wave->MinknifeEnemyHealth);
    wave->MaxknifeEnemyHealth = Tougher(wave->MaxknifeEnemyHealth);
    wave->MinGunnerHealth = Tougher(wave->MinGunnerHealth);
    wave->MaxGunnerHealth = Tougher(wave->MaxGunnerHealth);
  }
  // A chain still waiting to spawn carries on by itself; only an idle spawner starts a new one.
  if (!waiting_) RandomSpawner();
}
