#pragma once
// What a wave's spawn points do once their enemies have loaded, with static stand-in targets in place of
// the AI shooters: one target per spawn point, of the kind the point's name carries ("Spawn_<kind>_<i>"),
// registered with the HUD and joined to the wave. With `withHitZone` each target also carries one body
// hit zone (layer 15) around its chest, so that a shot through the crosshair can meet it.
#include <string>
#include <vector>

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
      chest->transform.localPosition = {0, 1.3f, 0};
      engine::Node* zone = engine::CreateNode("BodyZone", chest);
      zone->layer = ZRWeapon::kEnemyZoneLayer;
      zone->AddComponent<engine::BoxCollider>()->size = {1.5f, 1.5f, 1.5f};
      zone->AddComponent<engine::RigidBody>()->isKinematic = true;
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

}  // namespace testing_support
