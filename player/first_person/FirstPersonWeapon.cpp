/*
 * Applies the game's rules to a kit weapon: when it may fire, what a shot uses up, and what each
 * ray hit does. HitObject fixes the hit's damage, publishes the impact point in MConstants and
 * passes the struck object to a handler chosen by layer. The handlers either deal damage or, when
 * the shot would finish the last registered target, call StartLastBullet and withhold that damage.
 * The link between them is MConstants::IslastBullet: once it is raised, MayFire refuses further
 * shots and the tests for another last bullet fail.
 */
#include "player/first_person/FirstPersonWeapon.h"

#include "core/MConstants.h"
#include "enemies/AnimalController.h"
#include "enemies/AnimalLocationDamage.h"
#include "enemies/CivilianController.h"
#include "enemies/DestroableHelicopterCtRL.h"
#include "enemies/FOVDetection.h"
#include "enemies/HeleCopCtrl.h"
#include "enemies/MachineGunCtrl.h"
#include "enemies/BompCtrl.h"
#include "enemies/SocideBoomber.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/kits/KitEnemy.h"
#include "engine/kits/firstperson/KitExplosive.h"
#include "engine/kits/firstperson/KitInput.h"
#include "engine/kits/firstperson/KitMine.h"
#include "engine/kits/firstperson/KitPlayer.h"
#include "engine/kits/firstperson/KitProps.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Image.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/SurvivalLevelsManager.h"
#include "player/first_person/FirstPersonWeaponSlots.h"

using engine::Node;
using Mode = MConstants::GAME_MODES;

namespace {

// Raises the flag of the struck organ. A Body hit raises none, and nothing here lowers a flag set
// by an earlier hit.
void SetOrganFlag(AnimalController& animal, AnimalLocationDamage::BodyParts part) {
  switch (part) {
    case AnimalLocationDamage::BodyParts::Lung: animal.lungShot = true; break;
    case AnimalLocationDamage::BodyParts::Heart: animal.heartShot = true; break;
    case AnimalLocationDamage::BodyParts::Head: animal.headShot = true; break;
    case AnimalLocationDamage::BodyParts::Body: break;
  }
}

// A null level counts as not attack-only.
bool AttackOnly(const Level* level) {
  return level && level->animalAttackMission && !level->escapeAttackMission && !level->huntAnimalAttackMission;
}

bool InSurvival() { return MConstants::CurrentGameMode == Mode::SURVIVAL_MODE; }

// Without a HUD there is no count, so no shot is treated as the last one and the normal damage is
// dealt.
bool LastTarget(const HudMenuManager* hud) { return hud && hud->RegisteredEnemyToKill == 1; }

}  // namespace

void FirstPersonWeapon::OnFirstFrame() {
  KitWeapon::OnFirstFrame();
  instance = this;
  MConstants::Tempweapon = &node();
}

bool FirstPersonWeapon::MayFire() {
  // A level that has ended (won or lost) fires no more: the shot could still kill and report.
  return !MConstants::IslastBullet && !MConstants::isPlayerWin && !MConstants::isGameOver;
}

// InputControl leaves fireHold set after a release until the next press, so without this the same
// release would stand as a request for another shot.
void FirstPersonWeapon::ShotReleased() {
  if (engine::KitInput* in = input.Get()) {
    in->zoomHold = false;
    in->fireHold = false;
  }
}

void FirstPersonWeapon::EmptyInHand() {
  // The flag lets one report through. The slots' bullets() lowers it 2 s after the check, or the
  // check itself lowers it at once for kNoDialogSlot; until then a dry weapon stays quiet.
  if (MConstants::bulletsFinished) return;
  MConstants::bulletsFinished = true;
  if (auto* holder = dynamic_cast<FirstPersonWeaponSlots*>(slots.Get())) holder->CheckAllWeaponsAmmo();
}

void FirstPersonWeapon::ReloadBegins() {
  if (engine::KitPlayer* owner = player.Get()) owner->EndZoom(engine::ZoomExit::Reload);
}

// The level comes from a different place in each mode: the survival stage list, the expert list or
// the manager's current level. A missing manager, a number out of range or an empty entry gives
// false.
bool FirstPersonWeapon::PureAttackMission() {
  const LevelsManager* levels = LevelsManager::instance.Get();
  switch (MConstants::CurrentGameMode) {
    case Mode::SURVIVAL_MODE: {
      const SurvivalLevelsManager* survival = SurvivalLevelsManager::instance.Get();
      if (!survival) return false;
      const int stage = survival->currentSurvivalLevel;
      if (stage < 0 || static_cast<size_t>(stage) >= survival->survivalLevels.size()) return false;
      const SurvivalLevel* level = survival->survivalLevels[static_cast<size_t>(stage)].Get();
      return level && level->animalAttackMission;
    }
    case Mode::EXPERT_MODE: {
      if (!levels) return false;
      // Level numbers start at 1 and the list at 0: level 1 reads entry 0, while level 0 gives -1
      // and is refused before the cast to size_t could turn it into a huge index.
      const int index = MConstants::CurrentLevelNumber - 1;
      if (index < 0 || static_cast<size_t>(index) >= levels->expertLevels.size()) return false;
      return AttackOnly(levels->expertLevels[static_cast<size_t>(index)].Get());
    }
    case Mode::MODE4_FLYING:
    case Mode::MODE5_UNDERWATER:
      return false;
    default:
      return levels && AttackOnly(levels->currentLevel.Get());
  }
}

void FirstPersonWeapon::HitObject(const engine::RayHit& hit, engine::Vec3 direction) {
  // A hit without a collider is dropped whole: no push, no published impact point and no effects.
  if (!hit.collider) return;
  PushHit(hit, direction);
  // Must be set before the switch, because HitEnemy and HitProps read damageAmt instead of taking
  // it as an argument.
  damageAmt = CurrentDamage();
  MConstants::BulletFired = true;
  MConstants::BulletInfo = hit.point;
  Node& object = hit.collider->node();
  switch (object.layer) {
    case kAnimalLayer: HitAnimal(object); break;
    case kEnemyLayer: HitEnemy(object, hit); break;
    case kPropLayer: HitProps(object, true); break;
    case kBreakableLayer: HitProps(object, false); break;
    default: break;
  }
  // Runs for layers without a handler too, and also after a hit that started the last-bullet
  // camera.
  ImpactEffects(hit);
}

void FirstPersonWeapon::HitAnimal(Node& object) {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  auto* zone = object.GetComponent<AnimalLocationDamage>();
  if (!zone) {
    // An object on the animal layer without a hit zone matters only if it carries this tag; the
    // search then goes up through its parents to the animal.
    if (object.CompareTag("dummyAnimal")) {
      if (auto* animal = object.GetComponentInParent<AnimalController>(true)) animal->DummyDeath();
    }
    return;
  }
  AnimalController* animal = zone->animalController.Get();
  if (!animal) {
    engine::Log::Error("FirstPersonWeapon: the hit zone '", object.name, "' has no animal");
    return;
  }
  // Animals take the weapon's own damage, never the melee damage.
  const bool kills = animal->health - damage <= kAnimalDeathHealth;
  // Survival never ends in a win: its stage's last animal starts the next stage, not the bullet camera
  // (whose arrival wins the level).
  if (kills && !animal->killed && LastTarget(hud) && !PureAttackMission() && !InSurvival() && !MConstants::IslastBullet) {
    // With health 50 and damage 49 the animal would be left at 1, which already counts as a kill.
    // If the camera starts, TakeDamage is skipped and the animal is told to wait; if it cannot
    // start, the code falls through to the ordinary damage below.
    if (StartLastBullet(object, true)) {
      SetOrganFlag(*animal, zone->bodyPart);
      animal->WaitForGunShot();
      return;
    }
  }
  // The effect is a copy of the HUD's template, placed at the struck zone with the template's own
  // rotation and destroyed after kFishBloodSeconds.
  if (engine::Scenes::ActiveName() == MConstants::Env_UnderWater && hud) {
    if (const Node* blood = hud->fishBloodFx.Get()) {
      Node* copy = engine::Instantiate(*blood, object.transform.position(), blood->transform.rotation());
      engine::Destroy(copy, kFishBloodSeconds);
    }
  }
  // The flag goes up before TakeDamage so that it is already set while the damage is handled. A
  // dummy animal gets the flag but no damage.
  SetOrganFlag(*animal, zone->bodyPart);
  if (!animal->isDummyAnimal) animal->TakeDamage(damage);
}

void FirstPersonWeapon::HitEnemy(Node& object, const engine::RayHit& hit) {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  const engine::Vec3 from = AttackerPosition();
  auto* receiver = object.GetComponent<engine::KitDamage>();
  auto* brain = object.GetComponent<engine::KitEnemy>();
  // Both components must sit on the struck object itself, and a disabled brain takes no damage by
  // this route.
  if (receiver && brain && brain->enabled()) {
    receiver->ApplyDamage(damageAmt, from);
    MarkHit();
  }
  // Every test below applies when its target is on the struck object: one collider can reach several.
  HitKitEnemyZone(object, from);
  if (auto* trooper = object.GetComponent<HeliCharatersCtrl>()) trooper->ApplyDamage(damageAmt);
  // IslastBullet is read afresh because HitKitEnemyZone may have raised it for this same hit.
  if (auto* bomber = object.GetComponent<SocideBoomber>(); bomber && !MConstants::IslastBullet) {
    // StartLastBullet has side effects, so it stands last and runs only when the other tests have
    // passed. ShootCount 3 against damage 3 gives 0 and qualifies; if the camera fails to start,
    // the else branch deals the damage.
    if (bomber->ShootCount - damageAmt <= 0 && LastTarget(hud) && !InSurvival() && StartLastBullet(object, false)) {
      engine::Log::Info("sucideboobmber");
    } else {
      bomber->DamageApplie(damageAmt);
    }
  }
  if (auto* helicopter = object.GetComponent<DestroableHelicopterCtRL>()) helicopter->HelicoperGotShotted(hit.point, damageAmt);
  if (auto* post = object.GetComponentInParent<MachineGunCtrl>(true); post && !MConstants::IslastBullet) {
    FOVDetection* gunner = post->FOVDetection.Get();
    // The camera aims at the first child of the gunner's node. Without one, target stays null and
    // the post takes ordinary damage.
    Node* target = gunner && gunner->node().childCount() > 0 ? gunner->node().child(0) : nullptr;
    if (post->health > 0 && post->health - damageAmt <= 0 && LastTarget(hud) && !InSurvival() && target &&
        StartLastBullet(*target, false)) {
      // The gunner cannot be null here, since target is set only when there is one.
      gunner->PlayerDamage = 0;
      engine::Log::Info("last Bullet Effect");
    } else {
      post->ApplyDamage(damageAmt);
    }
  }
  // A civilian struck anywhere on its body is hurt once per hit; its own guard keeps the death single.
  if (auto* civilian = object.GetComponentInParent<CivilianController>(true)) {
    civilian->TakeDamage(damageAmt, hit.point, hit.normal, false);
  }
}

void FirstPersonWeapon::HitKitEnemyZone(Node& object, engine::Vec3 from) {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  auto* zone = object.GetComponent<engine::KitEnemyZone>();
  engine::KitEnemy* owner = zone ? zone->brain.Get() : nullptr;
  // While the last-bullet camera runs, zone hits deal nothing.
  if (!owner || !owner->enabled() || MConstants::IslastBullet) return;
  const engine::KitDamage* health = zone->Receiver();
  const float hp = health ? health->hitPoints : 0;
  // The comparison is strict: a multiplier of 15 is still a body hit, 16 is a head.
  const bool head = zone->damageMultiplier > kHeadMultiplier;
  // A head hit qualifies whatever hit points are left; elsewhere the damage must use them up, so
  // 100 against 40 is an ordinary hit. Without a receiver hp is 0 and the camera is not
  // considered.
  if (hp > 0 && LastTarget(hud) && !InSurvival() && (hp - damageAmt <= 0 || head) && StartLastBullet(object, false)) {
    // The withheld damage leaves this enemy alive for now, so its attack is set to zero.
    owner->attackDamage = 0;
    engine::Log::Info("last Bullet Effect");
    return;
  }
  zone->ApplyDamage(damageAmt, from);
  MarkHit();
  if (head) {
    engine::Log::Info("HeadShort");
    if (hud) hud->ShowHeadShort(&object);
  }
}

// With allProps false only breakables react. A falling fruit does not end the search, so an object
// that is also breakable takes damage as both; from the breakable on, the first match wins.
void FirstPersonWeapon::HitProps(Node& object, bool allProps) {
  if (allProps) {
    if (auto* fruit = object.GetComponent<engine::KitFallingFruit>()) {
      fruit->ApplyDamage(damageAmt);
      MarkHit();
    }
  }
  if (auto* breakable = object.GetComponent<engine::KitBreakable>()) {
    breakable->ApplyDamage(damageAmt);
    MarkHit();
    return;
  }
  if (!allProps) return;
  // A thrown bomb shot in the air goes off there.
  if (auto* bomb = object.GetComponent<BompCtrl>()) {
    bomb->ApplyDamage(damageAmt);
    MarkHit();
    return;
  }
  if (auto* explosive = object.GetComponent<engine::KitExplosive>()) {
    explosive->ApplyDamage(damageAmt);
    MarkHit();
  } else if (auto* mine = object.GetComponent<engine::KitMine>()) {
    mine->ApplyDamage(damageAmt);
    MarkHit();
  }
}

bool FirstPersonWeapon::StartLastBullet(Node& target, bool hideFireButton) {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  const Node* killCam = hud ? hud->LastBulletTemplate.Get() : nullptr;
  // Checked before any state changes, so a false return leaves nothing to undo and the caller can
  // deal the damage itself. Past this point hud is known to be non-null.
  if (!killCam) {
    engine::Log::Error("The HUD has no LastBulletTemplate; the last shot deals its damage");
    return false;
  }
  MConstants::IslastBullet = true;
  MConstants::LastBulletTarget = &target;
  if (engine::KitPlayer* owner = player.Get()) {
    // The pain overlay is switched off so that it does not lie over the bullet camera's picture.
    if (Node* fade = owner->painFadeObj.Get()) {
      if (auto* image = fade->GetComponent<engine::Image>()) image->SetEnabled(false);
    }
  }
  // Cuts the weapon camera's view to one unit of depth.
  if (engine::Camera* weaponCamera = hud->FpsCamera.Get()) weaponCamera->farClipPlane = 1;
  if (hideFireButton) hud->EnableAllUi(false);
  const Node* view = mainCamTransform.Get();
  // The camera starts from the player's view, or from the weapon itself when no view is set.
  const engine::Transform& from = view ? view->transform : transform();
  engine::Instantiate(*killCam, from.position(), from.rotation());
  return true;
}

void FirstPersonWeapon::MarkHit() {
  if (engine::KitPlayer* owner = player.Get()) owner->hitMarkerTime = engine::Time::time();
}

engine::Vec3 FirstPersonWeapon::AttackerPosition() const {
  const Node* view = mainCamTransform.Get();
  return view ? view->transform.position() : transform().position();
}
