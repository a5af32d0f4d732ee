#pragma once
// A wave level in miniature: flat ground, the HUD, the player side with a third-person body that the
// cover walker drives and a follow camera, waves with cover spots and way points, and static targets
// standing in for the wave enemies (each load is done by hand, the way a spawn point completes one).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/MConstants.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/CreateEnemy.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/LayerMask.h"
#include "engine/rendering/Camera.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "player/AnimationIK.h"
#include "player/CameraController.h"
#include "player/ThirdPersonInputs.h"
#include "player/ThirdPersonMover.h"
#include "player/ZRCover.h"
#include "player/ZRCrossHairController.h"
#include "LevelFixture.h"

namespace testing_support {

/// A wave enemy that stands still: it counts alerts and arrow pauses, and when killed reports to the
/// HUD (counted enemies only) and then to its wave, as the enemies do.
class TargetDummy : public ZREnemyMain {
  ENGINE_COMPONENT(TargetDummy)
 public:
  engine::Ref<ZRWave> wave;
  int alerts = 0;
  int arrowPauses = 0;

  void OnAlertEnemy() override { ++alerts; }
  void PauseOnArrow() override { ++arrowPauses; }
  void TakeDamage(float damage, engine::Vec3, bool) override {
    if (killed) return;
    currentHealth -= damage;
    if (currentHealth > 0) return;
    killed = true;
    if (!isDummyAnimal && !isEnvAnimal) {
      if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnemyKilled();
    }
    if (ZRWave* w = wave.Get()) w->RemoveEnemy(this);
  }
  void Kill() { TakeDamage(1000, {}, false); }
};

class WaveTest : public LevelTest {
 protected:
  struct Wave {
    ZRWave* wave = nullptr;
    ZRCover* cover = nullptr;
    AIWaypointsContainer* path = nullptr;
  };

  WaveTest() {
    engine::Node* ground = Make("Ground");
    ground->transform.SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    hud_ = MakeHud([](HudMenuManager& hud) { hud.RegisteredEnemyToKill = 0; });
    noVideo_ = Make("NoVideoPopup", &hud_->node());
    noVideo_->SetActive(false);
    hud_->noVideoPopup = noVideo_;
    BuildRig();
    BuildSide();
    level_ = Make("Level");
  }

  void BuildRig() {
    engine::Node* rig = Make("PlayerRig");
    body_ = Make("ThirdPersonPlayer", rig);
    body_->tag = "Flesh";
    body_->layer = ZrPlayerUIController::kPlayerLayer;
    auto* capsule = body_->AddComponent<engine::CapsuleMover>();
    capsule->SetHeight(ThirdPersonMover::kStandHeight);
    capsule->SetCenter({0, ThirdPersonMover::kStandCenterY, 0});
    capsule->SetRadius(0.28f);
    inputs_ = body_->AddComponent<ThirdPersonInputs>();
    ik_ = body_->AddComponent<AnimationIK>();
    mover_ = body_->AddComponent<ThirdPersonMover>();
    mover_->GroundLayers = engine::LayerMask::Bit(0);
    camTarget_ = Make("PlayerCameraRoot", body_);
    camTarget_->transform.SetLocalPosition({0, 1.54f, 0});
    mover_->CameraTarget = camTarget_;

    engine::Node* camNode = Make("PlayerCamera", rig);
    camera_ = camNode->AddComponent<engine::Camera>();
    follow_ = camNode->AddComponent<CameraController>();
    follow_->target = body_;

    walker_ = body_->AddComponent<FollowWayPoints>();
    walker_->thirdPersonInputs = inputs_;
    walker_->thirdPersonMover = mover_;
    walker_->cameraController = follow_;
    walker_->camTarget = camTarget_;
    walker_->animationIK = ik_;
  }

  void BuildSide() {
    engine::Node* n = Make("PlayerSide");
    n->SetActive(false);
    side_ = n->AddComponent<ZrPlayerUIController>();
    side_->followWayPoints = walker_;
    side_->playerCamera = camera_;
    side_->cameraController = follow_;
    crosshair_ = Make("Crosshair", n)->AddComponent<ZRCrossHairController>();
    side_->zRCrossHairController = crosshair_;
    n->SetActive(true);
  }

  /// A wave under the level with `spawnPoints` spawn points, a cover at `coverAt` (crouched pose there,
  /// aim pose 0.5 m behind) and way points `path` (the cover's point is added when the wave starts).
  Wave MakeWave(const std::string& name, int spawnPoints, engine::Vec3 coverAt, std::vector<engine::Vec3> path,
                const std::function<void(ZRWave&)>& setUp = {}) {
    engine::Node* n = Make(name, level_);
    n->SetActive(false);
    Wave w;
    w.wave = n->AddComponent<ZRWave>();
    for (int i = 0; i < spawnPoints; ++i) Make("Spawn" + std::to_string(i), n)->AddComponent<CreateEnemy>();
    engine::Node* coverNode = Make("Cover", n);
    w.cover = coverNode->AddComponent<ZRCover>();
    auto point = [&](const char* pointName, engine::Vec3 at) {
      engine::Node* p = Make(pointName, coverNode);
      p->transform.SetPosition(at);
      return engine::Ref<engine::Node>(p);
    };
    w.cover->playerPoint = point("PlayerPoint", coverAt);
    w.cover->aimPosPoint = point("AimPosPoint", coverAt + engine::Vec3{0, 0, -0.5f});
    w.cover->covercamPoint = point("CoverCamPoint", coverAt + engine::Vec3{0, 1.2f, -1.5f});
    w.cover->aimPoint = point("AimPoint", coverAt + engine::Vec3{0.4f, 1.6f, -0.5f});
    w.cover->currentCoverType = CoverType::CROUCH_RIGHT;
    w.path = Make("Path", n)->AddComponent<AIWaypointsContainer>();
    for (size_t i = 0; i < path.size(); ++i) {
      engine::Node* p = Make("Point" + std::to_string(i), &w.path->node());
      p->transform.SetPosition(path[i]);
      w.path->waypoints.emplace_back(p);
    }
    w.wave->zrCover = w.cover;
    w.wave->waypointsContainer = w.path;
    if (setUp) setUp(*w.wave);
    n->SetActive(true);
    // The points' own loads are withdrawn: the test completes each one by hand (Load).
    for (CreateEnemy* point : n->GetComponentsInChildren<CreateEnemy>()) point->UnloadAsset();
    return w;
  }

  /// Completes one spawn point's load for `wave`: the target joins, counted enemies raise the kill
  /// target, only start-wave enemies show, and the last load of a start wave lets it begin.
  TargetDummy* Load(ZRWave& wave, ENEMY_AI kind, engine::Vec3 at, const std::function<void(TargetDummy&)>& setUp = {}) {
    engine::Node* n = Make(std::string(EnemyKindName(kind)), &wave.node());
    n->SetActive(false);
    n->transform.SetPosition(at);
    auto* enemy = n->AddComponent<TargetDummy>();
    enemy->animalId = kind;
    enemy->currentHealth = enemy->maxHealth;
    enemy->wave = &wave;
    engine::Node* chest = Make("Chest", n);
    chest->transform.SetLocalPosition({0, 1.3f, 0});
    enemy->chestBoneTransform = chest;
    if (setUp) setUp(*enemy);
    // In the order a spawn point completes a load.
    if (!enemy->isDummyAnimal && !enemy->isEnvAnimal) hud_->RegisteredEnemyToKill += 1;
    n->SetActive(wave.isStartWave);
    wave.totalAnmalCreated += 1;
    if (wave.isStartWave && wave.totalAnmalCreated == wave.animalsToCreate) wave.caInitialWave = true;
    wave.AddEnemy(enemy);
    return enemy;
  }

  engine::Vec3 Where() const { return body_->transform.position(); }

  HudMenuManager* hud_ = nullptr;
  engine::Node* noVideo_ = nullptr;
  engine::Node* body_ = nullptr;
  engine::Node* camTarget_ = nullptr;
  ThirdPersonInputs* inputs_ = nullptr;
  ThirdPersonMover* mover_ = nullptr;
  AnimationIK* ik_ = nullptr;
  engine::Camera* camera_ = nullptr;
  CameraController* follow_ = nullptr;
  FollowWayPoints* walker_ = nullptr;
  ZrPlayerUIController* side_ = nullptr;
  ZRCrossHairController* crosshair_ = nullptr;
  engine::Node* level_ = nullptr;
};

}  // namespace testing_support
