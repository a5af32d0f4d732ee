#include "enemies/CreateEnemy.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/MConstants.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/EnhancedAIShooterWithHealth.h"
#include "enemies/ZRAIWeapon.h"  // the AI's handles need their targets' types
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/navigation/NavAgent.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "services/EventAnalyticsScript.h"

namespace {

std::vector<engine::Ref<engine::Node>> PointsOf(const engine::Ref<AIWaypointsContainer>& container) {
  if (const AIWaypointsContainer* c = container.Get()) return c->waypoints;
  return {};
}

// The template key of an enemy kind in the level's list; empty (logged) when the list has none.
std::string TemplateKeyOf(const LevelsManager& manager, ENEMY_AI kind) {
  const auto index = static_cast<size_t>(kind);
  if (static_cast<int>(kind) < 0 || index >= manager.targetEnemyTemplates.size() ||
      manager.targetEnemyTemplates[index].empty()) {
    engine::Log::Error("The level has no enemy template for kind ", EnemyKindName(kind));
    return {};
  }
  return manager.targetEnemyTemplates[index];
}

}  // namespace

void CreateEnemy::RegisterMethods(engine::MethodTable& m) { m.Add("UnloadAsset", &CreateEnemy::UnloadAsset); }

ANIMATION_ID CreateEnemy::IdlePoseForDraw(int draw) {
  if (draw < 100) return ANIMATION_ID::SQAUT_RIFLE;
  if (draw < 250) return ANIMATION_ID::LOOK_AROUND;
  return ANIMATION_ID::PHONE_RIFLE;
}

void CreateEnemy::OnCreateEnemy(ZRWave& wave) {
  zRWave = &wave;
  const LevelsManager* manager = LevelsManager::instance.Get();
  std::string key;
  if (!manager || manager->targetEnemyTemplates.empty()) {
    engine::Log::Error("CreateEnemy ", node().Path(), ": the level lists no enemy templates");
  } else {
    key = TemplateKeyOf(*manager, enemyToCreate);
  }
  // A point without a template still goes through the loader, which fails it in a later frame: the
  // wave has counted its spawn points by then, so the empty point is taken off that count and the
  // wave never waits for an enemy that cannot come.
  load_ = engine::Assets::LoadAsync(key);
  engine::Ref<CreateEnemy> self = this;
  std::weak_ptr<engine::AssetLoad> weak = load_;
  load_->OnCompleted([self, weak](engine::AssetLoad& load) {
    if (CreateEnemy* point = self.Get()) {
      point->OnLoaded(load);
    } else {
      engine::Assets::Release(weak.lock());  // the point went with its level: nobody would own the copy
    }
  });
  if (randomIdleAnim) IdleAnimID = IdlePoseForDraw(engine::Random::Int(0, kIdleDraws));
}

void CreateEnemy::OnLoaded(engine::AssetLoad& load) {
  ZRWave* wave = zRWave.Get();
  engine::Node* enemy = load.result();
  if (load.status() != engine::LoadStatus::Succeeded || !enemy) {
    engine::Log::Error("Failed to load the asset.");
    LeaveEmpty(wave);
    return;
  }
  try {
    auto* ai = enemy->GetComponent<EnhancedAIShooterWithHealth>();
    if (!ai) throw std::runtime_error("the loaded enemy " + enemy->name + " has no AI shooter");
    if (!wave) throw engine::MissingReference("the wave that asked for the enemy is gone");
    HandOver(*enemy, *ai, *wave);
  } catch (const std::exception& error) {
    engine::Log::Error("Setting up the enemy of ", node().Path(), " failed: ", error.what());
    if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) {
      analytics->AddAnalyticsEvent("Enemy Asset F", MConstants::CurrentLevelNumber);
    }
    // Nothing was counted yet: the half-made enemy goes and the point stays empty.
    engine::Assets::Release(load_);
    load_.reset();
    LeaveEmpty(wave);
  }
}

void CreateEnemy::HandOver(engine::Node& enemy, EnhancedAIShooterWithHealth& ai, ZRWave& wave) {
  // Everything that can fail comes first; the counts and the wave's list change only once the enemy
  // is set up, so a failure never leaves a kill target that no enemy can bring down.
  ai.civilianController = civilianController;
  ai.isStaticEnemy = isStaticEnemy;
  ai.IdleAnimID = IdleAnimID;
  ai.waveHandler = &wave;
  ai.isReserveEnemy = isReserveEnemy;
  ai.animalId = enemyToCreate;
  ai.enemyType = enemyType;
  // Only a health the scene gave the point replaces the template's own.
  if (maxHealth) ai.maxHealth = static_cast<float>(*maxHealth);
  if (enemyType == EnemyType::Boss) {
    ai.escapePoints = PointsOf(wave.bossWayPoints);
    if (wave.bossCoverPoints) ai.coverPoints = PointsOf(wave.bossCoverPoints);
  } else {
    ai.coverPoints = PointsOf(coverWayPoints);
    ai.currentweaponType = currentweaponType;
  }
  ai.patrolPoints = PointsOf(patrolWayPoints);
  enemy.transform.SetPositionAndRotation(transform().position(), transform().rotation());
  enemy.SetActive(wave.isStartWave);
  if (isStaticEnemy) enemy.SetParent(enemyParentTransform.Get());
  if (ZrPlayerUIController* player = ZrPlayerUIController::instance.Get()) {
    ai.targetTransform = player->playerTagetBoneTransform;
  }

  instantiatedObject = &enemy;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->RegisteredEnemyToKill += 1;
  wave.totalAnmalCreated += 1;
  if (wave.isStartWave && wave.totalAnmalCreated >= wave.animalsToCreate) wave.caInitialWave = true;
  wave.AddEnemy(&ai);
  if (LevelsManager* manager = LevelsManager::instance.Get()) manager->handles.push_back(load_);
}

void CreateEnemy::LeaveEmpty(ZRWave* wave) {
  if (!wave) return;
  // The wave no longer waits for this point; a start wave whose other enemies are in may begin.
  wave->animalsToCreate -= 1;
  if (wave->isStartWave && wave->totalAnmalCreated >= wave->animalsToCreate) wave->caInitialWave = true;
  wave->EndIfNothingToKill();
}

void CreateEnemy::UnloadAsset() {
  if (load_) engine::Assets::Release(load_);
  load_.reset();
  instantiatedObject.Reset();
}
