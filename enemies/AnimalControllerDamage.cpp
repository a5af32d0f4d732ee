// Damage, death, the kill report and the respawn of a hunted animal, and the short stops that other
// parts and animations call.
#include <exception>

#include "core/MConstants.h"
#include "core/ObjectPool.h"
#include "enemies/AnimalController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "menus/ZRMissionManager.h"

namespace {

using Mode = MConstants::GAME_MODES;

// Counted from ReSpawnAnimal, not from death: in an ordinary level the body goes 1.5 + 1.5 + 2 = 5
// s after the killing shot, in a survival stage after 8 s.
constexpr float kDestroyDelay = 2.0f;          // a dead animal of an ordinary level is removed
constexpr float kSurvivalDestroyDelay = 5.0f;  // ... of a survival stage
constexpr float kDeathSoundGap = 0.5f;         // death sound to fall sound
constexpr float kFailDelay = 1.5f;             // wrong-organ death to the loss
constexpr float kFishMass = 1000;              // a dead fish sinks heavily ...
constexpr float kFishDrag = 10;                // ... and slowly
constexpr float kExpertRespawnMin = 0.1f;      // expert respawn waits this long at least ...
constexpr float kExpertRespawnMax = 0.2f;      // ... and at most

// Tests the loaded scene by name, whereas KillAnimal and ReSpawnAnimal test the game mode.
bool Underwater() { return engine::Scenes::ActiveName() == MConstants::Env_UnderWater; }

}  // namespace

// ---- Damage ----

void AnimalController::TakeDamage(int damage) {
  // A failure inside a hit ends the hit; the animal keeps the state reached so far.
  try {
    health -= damage;
    UpdateHealthBar(health);
    // An animal dies when a hit leaves it at 1 or less. A hit it survives is a hurt sound, and the
    // organ it struck is forgotten: only the killing shot's organ reaches the banner.
    const bool survives = health > 1;
    if (survives && !Underwater()) {
      PlayOnce(dieSound);
      headShot = heartShot = lungShot = false;
    }
    // The attack run replaces the hit reaction, so the return keeps the new path from being
    // paused. canAttack is set first because StartAttack refuses without it. Once attacking is
    // true, later hits take the ordinary reaction below.
    if (survives && !attacking && attackWayPointRoot && CurrentLevelIs(&Level::animalAttackMission)) {
      canAttack = true;
      StartAttack();
      return;
    }
    // From 100 health, a hit of 60 leaves 40: the animal reacts and returns. A hit of 99 leaves
    // exactly 1: it reacts and still goes on to Die. A hit of 100 or more skips the reaction and
    // dies at once.
    if (health > 0) {
      isHIt = true;
      engine::Tween::Pause(&node());
      if (engine::Animator* animator = myAnim.Get()) animator->SetTrigger(kHitTrigger);
      CallLater("ResetHit", kHitSeconds);
      if (survives) return;
    }
    ShowMarker(false);
    Die();
  } catch (const std::exception& error) {
    engine::Log::Warning("AnimalController ", node().Path(), ": a hit failed: ", error.what());
  }
}

void AnimalController::UpdateHealthBar(int h) {
  // The argument only decides whether the bar shows; the fill comes from the health field, so 40
  // of 100 fills 0.4. A full health of 0 gives an empty bar instead of a division by zero.
  if (h <= 0) {
    SetShown(healthBarBg, false);
    return;
  }
  SetShown(healthBarBg, true);
  if (engine::Image* fill = healthBarImage.Get()) {
    fill->SetFillAmount(_fullHealth > 0 ? static_cast<float>(health) / static_cast<float>(_fullHealth) : 0.0f);
  }
}

void AnimalController::ResetHit() {
  // Resumes the path only if the animal was walking or running. One that was eating or idling
  // stays put, and so does one that died meanwhile, since its last animation is then Death.
  if (AnimID == Walk || AnimID == Run) engine::Tween::Play(&node());
  isHIt = false;
}

// ---- Death ----

void AnimalController::StopForDeath() {
  engine::Tween::Pause(&node());
  StopPause();
  MyTween.Kill();
  // The organ flags must still hold the killing shot here, because the routine chooses the sprite
  // and the counter from them.
  StartRoutine(UpdateLocationShotText());
  SetAnimation(Death);
}

void AnimalController::Die() {
  isParticleEmited = false;
  // Makes death happen once: killed is set before anything is queued, so another hit on the body
  // cannot send a second report or mission count.
  if (killed || health > 1) return;
  killed = true;
  // Starts the chain of delayed calls: KillAnimal after 1.5 s, then ReSpawnAnimal 1.5 s later, or
  // 2.5 s later underwater. The animal is therefore handled 3 s (underwater 4 s) after death.
  CallLater("KillAnimal", kKillReportDelay);
  StopForDeath();
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (MConstants::ThermalVision && hud) hud->ActivateThermalView();
  AddDeathBody();
  ShowSaveAttack(false);
  if (engine::Outline* outline = Outline.Get()) outline->SetEnabled(false);
  ZRMissionManager::SaveMissionData(MConstants::CurrentGameMode == Mode::DINO_MODE ? MISSIONS::HUNT_DINOS
                                                                                    : MISSIONS::HUNT_ANIMALS);
}

void AnimalController::AddDeathBody() {
  if (!isFlyingAnimal && !isSwimmingAnimal) return;
  // A body the animal already has stays as it is; only the one added here is taken away again.
  if (GetComponent<engine::RigidBody>()) return;
  engine::RigidBody* body = node().AddComponent<engine::RigidBody>();
  // Birds fall with the engine's default mass and drag; an animal flagged as both flying and
  // swimming counts as a bird.
  if (!isFlyingAnimal) {
    body->SetMass(kFishMass);
    body->SetDrag(kFishDrag);
  }
  // Remembered so that RemoveDeathBody takes away this body and leaves one the animal owned
  // before.
  deathBody_ = body;
}

void AnimalController::RemoveDeathBody() {
  if (engine::RigidBody* body = deathBody_.Get()) engine::Destroy(body);
  deathBody_.Reset();
}

engine::Routine AnimalController::UpdateLocationShotText() {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (hud) {
    engine::Image* banner = hud->organAlertImage.Get();
    auto pick = [&](const engine::SpriteRef& sprite, int32_t& count) {
      if (banner) banner->sprite = sprite;
      count += 1;
    };
    // The first match wins: with both head and lung flagged, only the head shot is counted. The
    // counter goes up even without a banner image and in the tutorial levels.
    if (headShot) {
      pick(hud->headShotImage, hud->headShotCount);
    } else if (heartShot) {
      pick(hud->heartShotImage, hud->heartShotCount);
    } else if (lungShot) {
      pick(hud->lungShotImage, hud->lungShotCount);
    }
  }
  const int level = MConstants::CurrentLevelNumber;
  const bool tutorial = MConstants::CurrentGameMode == Mode::MODE1 && (level == 1 || level == 2 || level == 5);
  if (!tutorial && (headShot || heartShot || lungShot)) {
    if (engine::Image* banner = hud ? hud->organAlertImage.Get() : nullptr) {
      // Hidden and shown again so that its animation starts over.
      banner->node().SetActive(false);
      banner->node().SetActive(true);
    }
    // Cleared so that the next kill of a respawned animal does not show this shot's organ again.
    headShot = heartShot = lungShot = false;
  }
  co_await engine::Seconds(kBannerSeconds);
  // The HUD is fetched again because it may have gone during the wait.
  if (HudMenuManager* h = HudMenuManager::instance.Get()) {
    if (engine::Image* banner = h->organAlertImage.Get()) banner->node().SetActive(false);
  }
}

void AnimalController::KillAnimal() {
  // Environment and decoration animals are not reported, but they still go through ReSpawnAnimal.
  if (!isEnvAnimal && !isDummyAnimal) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnemyKilled();
  }
  const bool underwater = MConstants::CurrentGameMode == Mode::MODE5_UNDERWATER;
  CallLater("ReSpawnAnimal", underwater ? kUnderwaterRespawnDelay : kRespawnDelay);
}

// ---- Respawn ----

void AnimalController::ReSpawnAnimal() {
  const Mode mode = MConstants::CurrentGameMode;
  // Runs before the switch because underwater mode has no case of its own and continues in the
  // default branch.
  if (mode == Mode::MODE5_UNDERWATER) ResetVariablesForFishes();
  switch (mode) {
    case Mode::SURVIVAL_MODE:
      engine::Destroy(&node(), kSurvivalDestroyDelay);
      return;
    case Mode::EXPERT_MODE: {
      const Level* level = ExpertLevel();
      if (!level || !level->continuosRunningMission) return;  // the body stays
      // The body has to go before PutBack, or physics would pull the animal off its path again.
      if (isFlyingAnimal) RemoveDeathBody();
      PutBack();
      CallLater("NowFollowThePath", engine::Random::Float(kExpertRespawnMin, kExpertRespawnMax));
      killed = false;
      return;
    }
    case Mode::MODE4_FLYING: {
      const Level* level = FlyingLevel();
      if (!level || !level->continuosRunningMission) return;
      RemoveDeathBody();
      PutBack();
      NowFollowThePath();
      killed = false;
      return;
    }
    default: {
      const Level* level = CurrentLevel();
      // Save missions never respawn the animal, even in a continuous-run level.
      if (!level || !level->continuosRunningMission || level->IsSaveMission) {
        if (isDummyAnimal) return;
        engine::Destroy(&node(), kDestroyDelay);
        // Arrows stuck in the body stay in the world.
        std::vector<engine::Node*> arrows;
        // Arrows are collected first and detached afterwards, since detaching a child inside the
        // loop would shift the indexes and skip its neighbour.
        for (size_t i = 0; i < node().childCount(); ++i) {
          engine::Node* child = node().child(i);
          for (size_t c = 0; c < child->componentCount(); ++c) {
            if (child->component(c)->TypeName() == "ZRArrow") {
              arrows.push_back(child);
              break;
            }
          }
        }
        // Must happen before the delayed destruction, which takes all remaining children with the
        // animal.
        for (engine::Node* arrow : arrows) arrow->SetParent(nullptr);
        return;
      }
      if (isFlyingAnimal || isSwimmingAnimal) {
        // TakeDamage hid the marker on the killing hit.
        ShowMarker(true);
        RemoveDeathBody();
      }
      PutBack();
      NowFollowThePath();
      killed = false;
      return;
    }
  }
}

void AnimalController::PutBack() {
  // Without way points the animal revives where it lies.
  if (!waypointList.empty()) transform().SetPosition(waypointList[0]);
  const engine::Vec3 angles = transform().localEulerAngles();
  // Only the roll is cleared; pitch and heading stay.
  transform().SetLocalEulerAngles({angles.x, angles.y, 0});
  // Back at full strength: a respawned animal takes as many shots as it did the first time.
  if (_fullHealth > 0) health = _fullHealth;
  SetShown(healthBarBg, false);
}

void AnimalController::ResetVariablesForFishes() {
  health = _fullHealth;
  // StartAttack refuses while this is set, so a respawned fish could not attack again.
  attacking = false;
  MyTween.Kill();
  attackWayPointList.clear();
}

void AnimalController::ResetPosition() {
  node().SetActive(true);
  // Ends a running DoAttack or DoEscape, which would otherwise still lose the level after the
  // reset.
  StopAllRoutines();
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->bloodSplatterImg, false);
  isPausedForceFully = false;
  if (!waypointList.empty()) transform().SetPosition(waypointList[0]);
  attacking = false;
  engine::Tween::Pause(&node());
  StopPause();
  NowFollowThePath();
  attackWayPointList.clear();
  if (_fullHealth > 0) health = _fullHealth;
  engine::Log::Info("ResetPosition.........................");
  // StartAttack checks its own conditions when the delay ends and rebuilds the attack points
  // cleared above.
  if (CurrentLevelIs(&Level::huntAnimalAttackMission)) CallLater("StartAttack", kResetAttackDelay);
  if (isIdle) {
    ShowSaveAttack(true);
    if (engine::Outline* outline = Outline.Get()) outline->SetEnabled(true);
  }
  killed = false;
}

// ---- Stops without a report ----

void AnimalController::DummyDeath() {
  // Plays the animation only: the path is not stopped and no report or respawn is queued.
  if (killed) return;
  killed = true;
  SetAnimation(Death);
}

void AnimalController::OnDeadByStoryCamera() {
  // Leaves killed and health alone and queues no KillAnimal, so this death is neither counted nor
  // followed by a respawn.
  engine::Tween::Pause(&node());
  StopPause();
  MyTween.Kill();
  SetAnimation(Death);
  ShowSaveAttack(false);
  if (engine::Outline* outline = Outline.Get()) outline->SetEnabled(false);
  ShowMarker(false);
}

void AnimalController::PauseTweenOnArrow() {
  // Also blocks StartAttack until ResetPosition clears the flag.
  isPausedForceFully = true;
  SetAnimation(Idle);
  engine::Tween::Pause(&node());
}

void AnimalController::WaitForGunShot() {
  StopPause();
  MyTween.Kill();
  engine::Tween::Pause(&node());
}

// ---- Death effects ----

void AnimalController::DeathAnimEvent() {
  ObjectPool* pool = ObjectPool::instance.Get();
  engine::Node* dust = pool ? pool->GetObjectForType("FallDownParticle", false) : nullptr;
  if (!dust) return;
  engine::Vec3 at = transform().position();
  if (const engine::Node* place = particlePosition.Get()) {
    const engine::Vec3 p = place->transform.position();
    // Takes x and z from the marker but the height from the animal: a marker at (3, 1.2, 5) and an
    // animal at height 0 put the dust at (3, 0, 5).
    at = {p.x, at.y, p.z};
  }
  dust->transform.SetPositionAndRotation(at, engine::Quat::Euler(-90, 0, 0));
}

engine::Routine AnimalController::PlayDeathSounds() {
  PlayOnce(dieSound);
  co_await engine::Seconds(kDeathSoundGap);
  PlayOnce(fallSound);
}

engine::Routine AnimalController::DieButLevelFail() {
  if (killed || health > 1) co_return;
  // Die returns early once this is set, so the wrong-organ death never reaches the kill report or
  // the respawn.
  killed = true;
  StopForDeath();
  MConstants::LevelFailReason = "Wrong Organ, You Can't Do It";
  if (MConstants::ThermalVision) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->ActivateThermalView();
  }
  // Only birds get a body here, whereas Die also gives one to swimmers.
  if (isFlyingAnimal) AddDeathBody();
  co_await engine::Seconds(kFailDelay);
  if (MConstants::isGameOver) co_return;  // the level ended meanwhile and keeps its result
  MConstants::isPlayerWin = false;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->GameOver();
}
