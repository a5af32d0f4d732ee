#include "player/ZRWeapon.h"

#include <string>

#include "core/MConstants.h"
#include "core/ObjectPool.h"
#include "enemies/CivilianController.h"
#include "enemies/ExplosionBarrel.h"
#include "enemies/ZRDamage.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GraphicsSystem.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "levels/FollowWayPoints.h"
#include "levels/HudMenuManager.h"
#include "levels/ZRHurdleBreaker.h"
#include "levels/ZRWave.h"
#include "levels/ZrPlayerUIController.h"
#include "menus/ZRMissionManager.h"
#include "player/AnimationIK.h"
#include "player/CameraZoomInOut.h"
#include "player/CrossHairAnimator.h"
#include "player/LookAt.h"
#include "player/ThirdPersonMover.h"
#include "player/ZRCrossHairController.h"
#include "player/ZRFPSWeapon.h"
#include "player/movebullet.h"
#include "services/EventAnalyticsScript.h"

using engine::Node;
using engine::RayHit;
using engine::TouchInput;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr std::string_view kZoomButton = "Zoom";

void SetShown(const engine::Ref<Node>& node, bool shown) {
  if (Node* n = node.Get()) n->SetActive(shown);
}

ZrPlayerUIController* PlayerSide() { return ZrPlayerUIController::instance.Get(); }

// Marks the organ a zone covers on its enemy.
void SetOrganFlag(ZREnemyMain& enemy, ZRDamage::BodyParts part) {
  switch (part) {
    case ZRDamage::BodyParts::Lung: enemy.lungShot = true; break;
    case ZRDamage::BodyParts::Heart: enemy.heartShot = true; break;
    case ZRDamage::BodyParts::Head: enemy.headShot = true; break;
    case ZRDamage::BodyParts::Body: break;
  }
}

}  // namespace

void ZRWeapon::RegisterMethods(engine::MethodTable& m) { m.Add("OnReloaded", &ZRWeapon::OnReloaded); }

void ZRWeapon::OnEnable() {
  CameraZoomInOut* zoom = cameraZoomInOut.Get();
  if (zoom) zoom->minFOV = maxZoom;
  SetShown(weaponObject, true);
  if (engine::UiRect* rect = crosshair.Get(); rect && !HideCrossHairOnZoomOut) {
    rect->node().SetActive(true);
    crosshairAnimator = rect->node().GetComponent<CrossHairAnimator>();
  }
  if (zoom) zoom->zoomInLayers = zoomInLayers;
  currentBullets = clipSize;
  // The clip is full again, so a reload cut short by a weapon switch is over.
  CancelCalls("OnReloaded");
  isReloading = false;
  if (ThirdPersonMover* mover = thirdPersonMover.Get()) mover->SetWeapon(weaponAnimId);
}

void ZRWeapon::OnDisable() {
  // Switching weapons is a way out of the zoom.
  if (ZoomedIn) ZoomOut();
  // A reload cut short by the switch is dropped (the clip refills when the weapon comes back); its hands
  // go back on the gun now rather than when a call for a weapon no longer held falls due.
  if (isReloading) {
    CancelCalls("OnReloaded");
    isReloading = false;
    SetHandIK(true);
  }
  SetShown(weaponObject, false);
  if (ZRFPSWeapon* fps = fpsWeapon.Get()) fps->node().SetActive(false);
  if (engine::UiRect* rect = crosshair.Get()) rect->node().SetActive(false);
}

void ZRWeapon::OnFrame() {
  const float now = engine::Time::time();
  const bool held = TouchInput::GetButton(kZoomButton);

  // 1. Aim test.
  hittingTarget = ZoomedIn && IsHittingTarget();

  // 2. Zoom press; a press while zoomed changes nothing.
  if (TouchInput::GetButtonDown(kZoomButton) && !ZoomedIn) {
    ZoomedIn = true;
    if (CameraZoomInOut* zoom = cameraZoomInOut.Get()) zoom->SetCameraZoomInOut(true, HideCrossHairOnZoomOut);
    holdTime = now;
    if (ZRFPSWeapon* fps = fpsWeapon.Get()) {
      fps->node().SetActive(true);
      fps->Show();
    }
  }

  // 3. Machine gun: a burst every fireRate once the hold has lasted holdTimeToFire, while the aim ray hits.
  if (ZoomedIn && isMachineGun && now > holdTime + holdTimeToFire && now > lastFireTime + fireRate && hittingTarget &&
      !isReloading) {
    MachineGunBurst(now);
  }

  // 4. Release: fires after a long enough hold; either way the zoom ends zoomOutTime later.
  if (TouchInput::GetButtonUp(kZoomButton) && !isMachineGun && ZoomedIn) {
    if (now > holdTime + holdTimeToFire && !isReloading) ReleaseShot();
    LastUpTime = now;
  }

  // 5. Zoom out once the button has been let go for zoomOutTime (at once for the machine gun, which
  // never records a release).
  if (!held && ZoomedIn && now > LastUpTime + zoomOutTime) ZoomOut();

  // 6. Release hint, once per zoom, in the first campaign level only.
  if (!isReleaseTutorial) {
    if (held && ZoomedIn && now > holdTime + kReleaseHintHold && MConstants::CurrentLevelNumber == 1 &&
        MConstants::CurrentGameMode == MConstants::GAME_MODES::MODE1) {
      isReleaseTutorial = true;
      if (ZrPlayerUIController* ui = PlayerSide()) ui->ShowReleaseToShoot();
    }
    if (!isReleaseTutorial && isMachineGun && held && ZoomedIn && now > holdTime + kMachineGunHintHold) {
      isReleaseTutorial = true;
    }
  }
}

void ZRWeapon::MachineGunBurst(float now) {
  if (CameraZoomInOut* zoom = cameraZoomInOut.Get()) zoom->FireBulletAnim(true);
  const Vec2 firePos = CrosshairScreenPoint();
  for (int32_t i = 0; i < pelletsPerShot; ++i) {
    if (!FireBullet(firePos)) continue;
    if (engine::ParticleSystem* muzzle = TraceParticles.Get(); muzzle && projectTileTemplate) {
      LaunchProjectile(muzzle->transform().position());
    }
  }
  lastFireTime = now;
  if (ZRFPSWeapon* fps = fpsWeapon.Get()) fps->OnFire(hit);
  if (engine::ParticleSystem* flash = MuzzleParticles.Get()) flash->Play();
  if (CrossHairAnimator* animator = crosshairAnimator.Get()) {
    if (engine::TweenAnimation* pulse = animator->crosshairAnimation.Get()) pulse->Play();
  }
}

void ZRWeapon::ReleaseShot() {
  // The rocket leaves only with a shot, so it waits like every other shot while the level is over or
  // the last-bullet camera runs.
  if (FireBullet(CrosshairScreenPoint()) && projectTileTemplate) {
    Node* rocket = rocketObject.Get();
    const Vec3 from = rocket ? rocket->transform.position() : transform().position();
    if (rocket) rocket->SetActive(false);
    LaunchProjectile(from);
  }
  if (CameraZoomInOut* zoom = cameraZoomInOut.Get()) zoom->FireBulletAnim(false);
}

void ZRWeapon::LaunchProjectile(Vec3 from) {
  const Node* projectile = projectTileTemplate.Get();
  ObjectPool* pool = ObjectPool::instance.Get();
  if (!projectile) return;
  if (!pool) {
    engine::Log::Error("ZRWeapon '", name(), "': no object pool for the projectile '", projectile->name, "'");
    return;
  }
  Node* copy = pool->GetObjectForType(projectile->name, false);
  if (!copy) return;
  copy->transform.SetPosition(from);
  // After a miss the aim point lies along the crosshair ray, never at the empty record's origin.
  copy->transform.LookAt(aimPoint);
}

void ZRWeapon::ZoomOut() {
  if (CameraZoomInOut* zoom = cameraZoomInOut.Get()) zoom->SetCameraZoomInOut(false, HideCrossHairOnZoomOut);
  isReleaseTutorial = false;
  ZoomedIn = false;
  if (ZRFPSWeapon* fps = fpsWeapon.Get()) fps->Hide();
  if (CrossHairAnimator* animator = crosshairAnimator.Get()) animator->OnStopAnimation();
  SetShown(rocketObject, true);
  if (ThirdPersonMover* mover = thirdPersonMover.Get()) mover->SetFiring(false);
}

engine::Camera* ZRWeapon::ShotCamera() const {
  const CameraZoomInOut* zoom = cameraZoomInOut.Get();
  return zoom ? zoom->camera.Get() : nullptr;
}

Vec2 ZRWeapon::CrosshairScreenPoint() const {
  if (const ZrPlayerUIController* ui = PlayerSide()) {
    if (const ZRCrossHairController* controller = ui->zRCrossHairController.Get()) {
      return controller->CrosshairScreenPoint();
    }
  }
  if (const engine::UiRect* rect = crosshair.Get()) return ZRCrossHairController::ScreenPointOf(*rect);
  return {static_cast<float>(engine::Screen::width() / 2), static_cast<float>(engine::Screen::height() / 2)};
}

bool ZRWeapon::IsHittingTarget() {
  const engine::Camera* camera = ShotCamera();
  if (!camera) return false;
  const engine::Ray ray = camera->ScreenPointToRay(CrosshairScreenPoint());
  RayHit aim;
  const bool didHit = engine::Physics::Ray(ray.origin, ray.direction, aim, maxDistance, layerMask);
  if (didHit && projectTileTemplate) return true;

  ZrPlayerUIController* ui = PlayerSide();
  engine::Label* label = ui ? ui->distanceDetails.Get() : nullptr;
  CameraZoomInOut* zoom = cameraZoomInOut.Get();
  engine::Image* detected = zoom ? zoom->targetDetectedImage.Get() : nullptr;
  if (didHit && aim.collider->node().layer == kEnemyZoneLayer) {
    if (label) label->text = std::to_string(static_cast<int>(aim.distance)) + " m";
    if (detected) detected->SetEnabled(true);
    return true;
  }
  if (label) label->text.clear();
  if (detected) detected->SetEnabled(false);
  return didHit;
}

bool ZRWeapon::FireBullet(Vec2 firePos) {
  if (MConstants::isGameOver || MConstants::IslastBullet) return false;
  // The clip emptied earlier in this burst: the remaining pellets have no bullet left, and the one
  // reload already under way covers the clip.
  if (isReloading) return false;

  --currentBullets;
  if (currentBullets <= 0) {
    StartReload();
  } else if (ThirdPersonMover* mover = thirdPersonMover.Get()) {
    mover->SetFiring(true);
  }

  PlayPooledSound(bulletFireClip);
  if (engine::AudioSource* source = audioSource.Get(); source && bulletFireClip) source->PlayOneShot(bulletFireClip);

  const engine::Camera* camera = ShotCamera();
  if (!camera) {
    engine::Log::Error("ZRWeapon '", name(), "' has no camera to shoot through");
    hit = {};
    aimPoint = transform().position();
    return true;
  }
  const engine::Ray ray = camera->ScreenPointToRay(firePos);
  Vec3 direction = ray.direction;
  if (isMachineGun) {
    const Vec2 spread = engine::Random::InsideUnitCircle();
    const float t = engine::Mathf::Tan(inaccuracy * engine::Deg2Rad);
    direction.x += spread.x * t;
    direction.y += spread.y * t;
  }
  RayHit shot;
  const bool didHit = engine::Physics::Ray(ray.origin, direction, shot, maxDistance, layerMask);
  hit = didHit ? shot : RayHit{};
  aimPoint = didHit ? shot.point : ray.origin + direction.Normalized() * maxDistance;
  // The rocket's projectile does its own damage.
  if (!didHit || rocketObject) return true;

  Node& struck = shot.collider->node();
  if (struck.layer == kEnemyZoneLayer) {
    HitObject(shot, direction);
    if (CrossHairAnimator* animator = crosshairAnimator.Get()) SetShown(animator->enemyHitAnim, true);
    return true;
  }

  // A civilian in the line of fire takes the shot's plain damage (its own guard keeps its death single).
  if (auto* civilian = struck.GetComponentInParent<CivilianController>(true)) {
    civilian->TakeDamage(static_cast<float>(damage), shot.point, shot.normal, false);
  }

  const bool isHurdleLayer = struck.layer == kHurdleLayer;
  engine::Ref<ZRHurdleBreaker> hurdle = isHurdleLayer ? struck.GetComponentInParent<ZRHurdleBreaker>() : nullptr;
  engine::Ref<ExplosionBarrel> barrel = isHurdleLayer && !hurdle ? struck.GetComponentInParent<ExplosionBarrel>() : nullptr;
  HitEffect(shot, "");
  AlertAnimals();
  if (ZRHurdleBreaker* h = hurdle.Get()) {
    h->TakeDamage(kHurdleDamage);
  } else if (ExplosionBarrel* b = barrel.Get()) {
    b->OnHit(shot);
  }
  return true;
}

void ZRWeapon::StartReload() {
  isReloading = true;
  if (ThirdPersonMover* mover = thirdPersonMover.Get()) mover->OnReloading();
  CallLater("OnReloaded", reloadTime);
  if (engine::AudioSource* source = audioSource.Get(); source && reloadClip) source->PlayOneShot(reloadClip);
  SetHandIK(false);
}

void ZRWeapon::OnReloaded() {
  currentBullets = clipSize;
  isReloading = false;
  SetHandIK(true);
}

void ZRWeapon::SetHandIK(bool on) {
  const ZrPlayerUIController* ui = PlayerSide();
  const FollowWayPoints* walker = ui ? ui->followWayPoints.Get() : nullptr;
  if (AnimationIK* ik = walker ? walker->animationIK.Get() : nullptr) ik->ikActive = on;
}

void ZRWeapon::HitObject(const RayHit& shot, Vec3 hitDirection) {
  ZRDamage* zone = shot.collider->node().GetComponent<ZRDamage>();
  if (!zone) return;
  ZREnemyMain* enemy = zone->aIController.Get();
  if (!enemy) return;
  if (TryLastBullet(*zone, shot, hitDirection)) return;
  if (enemy->killed) return;

  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (engine::Scenes::ActiveName() == MConstants::Env_UnderWater && hud) {
    if (const Node* blood = hud->fishBloodFx.Get()) {
      Node* copy = engine::Instantiate(*blood, zone->transform().position(), engine::Quat::Identity());
      engine::Destroy(copy, kFishBloodSeconds);
    }
  }

  SetOrganFlag(*enemy, zone->bodyPart);
  if (zone->bodyPart == ZRDamage::BodyParts::Heart) ZRMissionManager::SaveMissionData(MISSIONS::HUNT_HEARTS);
  if (zone->bodyPart == ZRDamage::BodyParts::Head) ZRMissionManager::SaveMissionData(MISSIONS::HIT_BRAINS);

  HitEffect(shot, "");
  if (enemy->isGoldenAnimal) {
    if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) analytics->AddAnalyticsEvent("GoldBunny");
    if (ZrPlayerUIController* ui = PlayerSide()) ui->OnGoldenRabbitHit();
  }

  enemy->hitRigidBody = shot.rigidBody;
  enemy->hitDirection = hitDirection;
  // Whole damage: 200 for a head or heart zone of a normal enemy, 100 elsewhere, with the default damage.
  const auto dealt = static_cast<int32_t>(zone->damageMultiplier * static_cast<float>(damage));
  enemy->TakeDamage(static_cast<float>(dealt), shot.point, false);
  AlertAnimals();
}

bool ZRWeapon::TryLastBullet(ZRDamage& zone, const RayHit& shot, Vec3 hitDirection) {
  ZREnemyMain& enemy = *zone.aIController;
  HudMenuManager* hud = HudMenuManager::instance.Get();
  const bool kills = enemy.currentHealth - zone.damageMultiplier * static_cast<float>(damage) <= 0;
  // Dummy and environment enemies never count toward the kill target, so their death cannot be the
  // level's last kill; an escaping boss would shrug off the bullet and stay frozen in the kill cam.
  if (!kills || enemy.killed || enemy.IgnoresDamage() || enemy.isEnvAnimal || enemy.isDummyAnimal) return false;
  if (!hud || hud->RegisteredEnemyToKill != 1 || MConstants::IslastBullet || !showLastBullet) return false;
  if (engine::Random::Int(0, 100) <= kLastBulletDrawAbove) return false;
  const Node* killCam = hud->LastBulletTemplate.Get();
  if (!killCam) {
    engine::Log::Error("The HUD has no LastBulletTemplate; the last shot kills at once");
    return false;
  }

  MConstants::IslastBullet = true;
  MConstants::LastBulletTarget = &zone.node();
  hud->EnableAllUi(false);
  if (ZrPlayerUIController* ui = PlayerSide()) ui->OnLastBullet();
  ZoomOut();

  const engine::Camera* camera = ShotCamera();
  const engine::Transform& from = camera ? camera->transform() : transform();
  Node* copy = engine::Instantiate(*killCam, from.position(), from.rotation());
  const LookAt* aim = copy->GetComponent<LookAt>();
  if (movebullet* flight = aim ? aim->Bullet() : nullptr) {
    flight->lastHitPoint = shot.point;
  } else {
    engine::Log::Error("The last-bullet camera '", copy->name, "' has no LookAt bullet to aim");
  }

  // The organ banner reads the flag at the death; missions are not counted for the kill-cam kill.
  SetOrganFlag(enemy, zone.bodyPart);
  enemy.WaitForGunShot();
  enemy.hitRigidBody = shot.rigidBody;
  enemy.hitDirection = hitDirection;
  if (ZRFPSWeapon* fps = fpsWeapon.Get()) fps->node().SetActive(false);
  return true;
}

void ZRWeapon::AlertAnimals() {
  const ZrPlayerUIController* ui = PlayerSide();
  if (ZRWave* wave = ui ? ui->CurrentWave() : nullptr) wave->AlertEnemy();
}

void ZRWeapon::HitEffect(const RayHit& shot, std::string_view /*particleName*/) {
  if (ZrPlayerUIController* ui = PlayerSide()) ui->SpawnParticle(shot, 0);
}

void ZRWeapon::PlayPooledSound(const engine::AudioClipRef& clip) {
  if (!clip) return;
  engine::AudioSource* source = nullptr;
  for (const auto& pooled : audioPool) {
    engine::AudioSource* candidate = pooled.Get();
    if (candidate && !candidate->isPlaying()) {
      source = candidate;
      break;
    }
  }
  if (!source) {
    source = node().AddComponent<engine::AudioSource>();
    source->playOnEnable = false;
    audioPool.emplace_back(source);
  }
  source->spatialBlend = 0;
  source->panStereo = 0;
  source->velocityUpdateAuto = true;
  source->SetPitch(engine::Random::Float(0.95f, 1.05f));
  source->volume = engine::Random::Float(0.9f, 1.0f);
  source->clip = clip;
  source->Play();
}
