#pragma once
// What a wave's spawn points do once their enemies have loaded, with static stand-in targets in place of
// the AI shooters: one target per spawn point, of the kind the point's name carries ("Spawn_<kind>_<i>"),
// registered with the HUD and joined to the wave. With `withHitZone` each target also carries one body
// hit zone (layer 15) around its chest, so that a shot through the crosshair can meet it.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "StandInWaves.h"
#include "content/CampaignScenes.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/input/TouchInput.h"
#include "levels/FollowWayPoints.h"
#include "levels/LevelsManager.h"
#include "levels/ZrPlayerUIController.h"

#include "enemies/CreateEnemy.h"
#include "enemies/ZRDamage.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "levels/HudMenuManager.h"
#include "levels/WaveFixture.h"
#include "levels/ZRWave.h"
#include "player/ZRWeapon.h"

namespace testing_support {

inline std::vector<TargetDummy*> LoadStandInEnemies(ZRWave& wave, bool withHitZone) {
  std::vector<TargetDummy*> loaded;
  for (const auto& point : wave.enemiesToSpawnArray) {
    const std::string name = point->name();
    const std::string kindName = name.substr(6, name.rfind('_') - 6);
    ENEMY_AI kind = ENEMY_AI::FEMALE_GANGSTER;
    for (int k = 0; k < kEnemyKindCount; ++k) {
      if (EnemyKindName(static_cast<ENEMY_AI>(k)) == kindName) kind = static_cast<ENEMY_AI>(k);
    }
    engine::Node* n = engine::CreateNode(kindName);
    n->SetActive(false);
    n->transform.SetPosition(point->transform().position());
    auto* enemy = n->AddComponent<TargetDummy>();
    enemy->animalId = kind;
    enemy->currentHealth = enemy->maxHealth;
    enemy->wave = &wave;
    engine::Node* chest = engine::CreateNode("Chest", n);
    if (withHitZone) {
      chest->transform.SetLocalPosition({0, 1.3f, 0});
      engine::Node* zone = engine::CreateNode("BodyZone", chest);
      zone->layer = ZRWeapon::kEnemyZoneLayer;
      zone->AddComponent<engine::BoxCollider>()->SetSize({1.5f, 1.5f, 1.5f});
      zone->AddComponent<engine::RigidBody>()->SetKinematic(true);
      zone->AddComponent<ZRDamage>()->bodyPart = ZRDamage::BodyParts::Body;
    }
    enemy->chestBoneTransform = chest;
    HudMenuManager::instance->RegisteredEnemyToKill += 1;
    n->SetActive(wave.isStartWave);
    wave.totalAnmalCreated += 1;
    if (wave.isStartWave && wave.totalAnmalCreated == wave.animalsToCreate) wave.caInitialWave = true;
    wave.AddEnemy(enemy);
    loaded.push_back(enemy);
  }
  return loaded;
}

/// "Desert01" as the stand-in scenarios build it: the campaign base (HUD with the level-end menu and
/// the last-bullet camera, levels, pool, rig) on flat ground with two hand-made waves a level; the
/// scene names no enemy templates, so the spawn points themselves load nothing.
inline void BuildStandInScenario(engine::Scene& scene) {
  content::BuildCampaignSceneBase(scene, LEVEL_ENV::Desert01);
  engine::Node* ground = scene.CreateNode("ScenarioGround");
  ground->transform.SetLocalPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
  BuildStandInWaves(scene);
}

/// The stand-in scenario's level 1 loaded, with stand-in targets at every spawn point of its waves
/// (with a hit zone when `withHitZone`), and the wave player side and its cover walker at hand.
class StandInWaveTest : public ContentTest {
 protected:
  explicit StandInWaveTest(bool withHitZone) : withHitZone_(withHitZone) {}

  void SetUp() override {
    ContentTest::SetUp();
    if (!engine::SceneRegistry::Find(kScene)) engine::SceneRegistry::Register(kScene, &BuildStandInScenario);
    MConstants::CurrentLevelNumber = 1;
    host().LoadSceneNow(kScene);
    // The spawn points' own loads are withdrawn before they complete: stand-ins take their place.
    std::vector<CreateEnemy*> points;
    scene().FindAll(points, true);
    for (CreateEnemy* point : points) point->UnloadAsset();
    Frames(1);
    ASSERT_TRUE(LevelsManager::instance && LevelsManager::instance->currentLevel);
    for (ZRWave* wave : LevelsManager::instance->currentLevel->node().GetComponentsInChildren<ZRWave>()) {
      waves_.push_back(wave);
      enemies_[wave] = LoadStandInEnemies(*wave, withHitZone_);
    }
    ASSERT_EQ(waves_.size(), size_t(kStandInWaves));
    side_ = ZrPlayerUIController::instance.Get();
    ASSERT_NE(side_, nullptr);
    walker_ = side_->followWayPoints.Get();
    ASSERT_NE(walker_, nullptr);
  }
  void TearDown() override {
    engine::TouchInput::SetButtonUp("Zoom");
    engine::Random::ClearInjected();
    ContentTest::TearDown();
  }

  /// The player has walked into this wave's cover and stopped there.
  bool InCoverOf(ZRWave* wave) { return walker_->currentWave.Get() == wave && !walker_->isWalking(); }

  static constexpr const char* kScene = "StandInScenario";
  std::vector<ZRWave*> waves_;
  std::map<ZRWave*, std::vector<TargetDummy*>> enemies_;
  ZrPlayerUIController* side_ = nullptr;
  FollowWayPoints* walker_ = nullptr;

 private:
  bool withHitZone_;
};

}  // namespace testing_support
