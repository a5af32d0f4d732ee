#pragma once
// A third-person rig for the weapon tests: the in-level HUD with its player-data holder, the player
// camera with its zoom 10 m behind the origin looking along +z, the crosshair on the screen's centre,
// the wave player side with its walker, wave and aim IK, the object pool, and a weapon controller over
// a sniper, a shotgun, a rifle, a machine gun and a rocket launcher. An enemy with one hit zone
// (layer 15) stands straight ahead, so every shot through the crosshair meets it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MConstants.h"
#include "core/ObjectPool.h"
#include "core/PlayerDataController.h"
#include "enemies/ZRDamage.h"
#include "enemies/ZREnemyMain.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelFixture.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "player/AnimationIK.h"
#include "player/CameraZoomInOut.h"
#include "player/CrossHairAnimator.h"
#include "player/LookAt.h"
#include "player/WeaponController.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRWeapon.h"
#include "player/movebullet.h"

namespace weapon_test {

/// A wave enemy that records the damage it takes and the freezes of the kill cam.
class ShotEnemy : public ZREnemyMain {
  ENGINE_COMPONENT(ShotEnemy)
 public:
  struct Damage {
    float amount;
    engine::Vec3 point;
    bool explosive;
  };
  std::vector<Damage> damage;  ///< every TakeDamage, in order
  int frozen = 0;              ///< WaitForGunShot calls
  int alerted = 0;             ///< OnAlertEnemy calls (the wave hearing a shot)
  bool escaping = false;       ///< takes no damage, as a boss on its escape run

  void TakeDamage(float amount, engine::Vec3 point, bool explosive) override {
    damage.push_back({amount, point, explosive});
    currentHealth -= amount;
    if (currentHealth <= 0) killed = true;
  }
  void WaitForGunShot() override { ++frozen; }
  bool IgnoresDamage() const override { return escaping; }
  void OnAlertEnemy() override { ++alerted; }
};

enum Slot : int32_t { kSniper = 0, kShotgun = 1, kRifle = 2, kMachineGun = 3, kRocket = 4 };

class WeaponRig : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    MakeAds();
    hud_ = MakeHud([&](HudMenuManager& hud) {
      hud.fireBtn = Make("FireButton");
      hud.RegisteredEnemyToKill = 5;
    });

    engine::Node* cam = Make("PlayerCamera");
    cam->transform.SetLocalPosition({0, 1, -10});
    camera_ = cam->AddComponent<engine::Camera>();
    zoom_ = cam->AddComponent<CameraZoomInOut>();
    zoom_->camera = camera_;
    detected_ = Make("TargetDetected")->AddComponent<engine::Image>();
    zoom_->targetDetectedImage = detected_;

    engine::Node* image = Make("Crosshair");
    crosshair_ = &engine::UiRect::Of(*image);
    enemyHit_ = Make("EnemyHit", image);
    enemyHit_->SetActive(false);
    auto* animator = image->AddComponent<CrossHairAnimator>();
    animator->enemyHitAnim = enemyHit_;
    animator->rectTransform = crosshair_;
    crosshairController_ = Make("CrosshairController")->AddComponent<ZRCrossHairController>();
    crosshairController_->crosshair = crosshair_;
    crosshairController_->mainCamera = camera_;

    ik_ = Make("PlayerBody")->AddComponent<AnimationIK>();
    ik_->ikActive = true;
    wave_ = Make("Wave")->AddComponent<ZRWave>();
    walker_ = Make("Walker")->AddComponent<FollowWayPoints>();
    walker_->animationIK = ik_;
    walker_->currentWave = wave_;

    engine::Node* sideNode = Make("PlayerSide");
    sideNode->SetActive(false);
    side_ = sideNode->AddComponent<ZrPlayerUIController>();
    side_->zRCrossHairController = crosshairController_;
    side_->followWayPoints = walker_;
    side_->distanceDetails = Make("Distance", sideNode)->AddComponent<engine::Label>();
    releaseHint_ = Make("ReleaseToShoot", sideNode);
    releaseHint_->SetActive(false);
    side_->releaseToShoot = releaseHint_;
    sideNode->SetActive(true);

    BuildPool();
    // The armory's primary gun is the rifle: the controller starts on it.
    if (PlayerDataController::Instance) PlayerDataController::Instance->playerData.CurrentSelectedPrimaryGun = kRifle;
    BuildWeapons();
    enemy_ = MakeEnemy("Enemy", {0, 1, 0}, ZRDamage::BodyParts::Body);
    wave_->AddEnemy(enemy_);
    Frames(1);  // first frames: the zone finds its enemy, the pool fills, the controller selects
  }

  void TearDown() override {
    engine::TouchInput::SetButtonUp("Zoom");
    engine::Random::ClearInjected();
  }

  // An enemy at `position` with one hit zone, a 1 m box on layer 15 with a rigid body of its own.
  ShotEnemy* MakeEnemy(const std::string& name, engine::Vec3 position, ZRDamage::BodyParts part) {
    engine::Node* root = Make(name);
    root->transform.SetLocalPosition(position);
    auto* enemy = root->AddComponent<ShotEnemy>();
    enemy->maxHealth = 100;
    enemy->currentHealth = 100;
    engine::Node* zoneNode = Make(name + "Zone", root);
    zoneNode->layer = ZRWeapon::kEnemyZoneLayer;
    zoneNode->AddComponent<engine::BoxCollider>();
    zoneNode->AddComponent<engine::RigidBody>()->SetKinematic(true);
    zoneNode->AddComponent<ZRDamage>()->bodyPart = part;
    return enemy;
  }
  static ZRDamage& ZoneOf(ShotEnemy& enemy) { return *enemy.node().child(0)->GetComponent<ZRDamage>(); }

  engine::Node* Template(const std::string& name) {
    engine::Node* t = host().AssetScene().CreateNode(name);
    templates_.push_back(t);
    return t;
  }

  void BuildPool() {
    engine::Node* n = Make("ObjectPool");
    n->SetActive(false);
    pool_ = n->AddComponent<ObjectPool>();
    for (const char* name : {"BulletHitGround", "BulletHitMetal", "BulletHitWater", "PlayerBloodFX"}) {
      pool_->objectTemplates.emplace_back(Template(name));
    }
    tracer_ = Template("TestTracer");
    rocket_ = Template("TestRocket");
    pool_->objectTemplates.emplace_back(tracer_);
    pool_->objectTemplates.emplace_back(rocket_);
    n->SetActive(true);
  }

  ZRWeapon* MakeWeapon(const std::string& name) {
    engine::Node* n = Make(name, Make(name + "Holder"));
    n->SetActive(false);
    auto* weapon = n->AddComponent<ZRWeapon>();
    weapon->cameraZoomInOut = zoom_;
    weapon->crosshair = crosshair_;
    engine::Node* model = Make(name + "Model");
    model->SetActive(false);
    weapon->weaponObject = model;
    auto* source = n->AddComponent<engine::AudioSource>();
    source->playOnEnable = false;
    weapon->audioSource = source;
    weapon->bulletFireClip = engine::AudioClip::Make(name + "Fire", 0.5f);
    weapon->reloadClip = engine::AudioClip::Make(name + "Reload", 1.5f);
    return weapon;
  }

  void BuildWeapons() {
    ZRWeapon* sniper = MakeWeapon("Sniper");
    sniper->HideCrossHairOnZoomOut = true;
    ZRWeapon* shotgun = MakeWeapon("Shotgun");
    ZRWeapon* rifle = MakeWeapon("Rifle");
    ZRWeapon* machineGun = MakeWeapon("MachineGun");
    machineGun->isMachineGun = true;
    machineGun->inaccuracy = 0;  // straight shots, so every burst meets the enemy ahead
    machineGun->TraceParticles = Make("Muzzle", &machineGun->node())->AddComponent<engine::ParticleSystem>();
    machineGun->projectTileTemplate = tracer_;
    ZRWeapon* launcher = MakeWeapon("Rocket");
    launcher->rocketObject = Make("RestingRocket", &launcher->node());
    launcher->projectTileTemplate = rocket_;

    engine::Node* rig = Make("Rig");
    rig->SetActive(false);
    controller_ = rig->AddComponent<WeaponController>();
    controller_->WeaponList = {sniper, shotgun, rifle, machineGun, launcher};
    controller_->zRCrossHairController = crosshairController_;
    controller_->shotGunIndex = kShotgun;
    controller_->machineGunIndex = kMachineGun;
    controller_->RpdIndex = kRocket;
    rig->SetActive(true);
  }

  ZRWeapon& Weapon(int32_t slot) { return *controller_->WeaponList[static_cast<size_t>(slot)]; }
  ZRWeapon& Use(int32_t slot) {
    controller_->SelectWeapon(slot);
    return Weapon(slot);
  }

  /// Holds "Zoom" for `seconds` of scripted real time and runs until the frame that sees it let go.
  void Hold(double seconds) {
    engine::TouchInput::HoldButton("Zoom", seconds);
    Frames(1);
    pressedAt_ = engine::Time::time();
    while (engine::TouchInput::GetButton("Zoom")) Frames(1);
    releasedAt_ = engine::Time::time();
  }
  /// The sniper with one bullet left fires it at the (unkillable) enemy ahead.
  ZRWeapon& ShootTheLastBulletOfTheSniper() {
    ZRWeapon& sniper = Use(kSniper);
    Frames(1);
    sniper.currentBullets = 1;
    enemy_->currentHealth = 1e9f;
    Hold(1.1);
    return sniper;
  }
  /// Runs frames until `seconds` of game time have passed since `from`.
  void RunTo(float from, float seconds) {
    while (engine::Time::time() < from + seconds) Frames(1);
  }

  HudMenuManager* hud_ = nullptr;
  engine::Camera* camera_ = nullptr;
  CameraZoomInOut* zoom_ = nullptr;
  engine::Image* detected_ = nullptr;
  engine::UiRect* crosshair_ = nullptr;
  engine::Node* enemyHit_ = nullptr;
  ZRCrossHairController* crosshairController_ = nullptr;
  AnimationIK* ik_ = nullptr;
  ZRWave* wave_ = nullptr;
  FollowWayPoints* walker_ = nullptr;
  ZrPlayerUIController* side_ = nullptr;
  engine::Node* releaseHint_ = nullptr;
  ObjectPool* pool_ = nullptr;
  engine::Node* tracer_ = nullptr;
  engine::Node* rocket_ = nullptr;
  std::vector<engine::Node*> templates_;
  WeaponController* controller_ = nullptr;
  ShotEnemy* enemy_ = nullptr;
  float pressedAt_ = 0;
  float releasedAt_ = 0;
};

}  // namespace weapon_test
