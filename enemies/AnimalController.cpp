/*
 * Moves one animal along a way-point path and switches it between walking, running, pausing and
 * alert. StartUp waits for the animal's data, fills `waypointList` and books NowFollowThePath,
 * which chooses duration, curve and speed by game mode and hands them to BuildPath. The tween then
 * reports way points to a callback, which counts alert runs and starts pauses. `MyTween`,
 * `currentState` and flags such as `isAnimalOnAlert` and `killed` carry the state between these
 * steps, so a change to one has to be checked against the others.
 */
#include "enemies/AnimalController.h"

#include <algorithm>

#include "core/MConstants.h"
#include "core/ObjectPool.h"
#include "core/SoundsManager.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/AnimalLocationDamage.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "levels/SurvivalLevel.h"
#include "levels/SurvivalLevelsManager.h"

namespace {

using Mode = MConstants::GAME_MODES;

constexpr float kStartDelay = 0.2f;          // seconds from start-up to the path, most levels
constexpr float kLookAhead = 0.01f;          // fraction of the path ahead that the animal faces
constexpr int kIdlePauseDraw = 500;          // a draw of 0..999 above this starts an idle pause
constexpr int kWaterLayer = 4;

// Level numbers count from 1 and the list from 0, so level 3 reads list[2]. A number of 0 or one
// past the end gives null instead of a read outside the list.
Level* LevelOfNumber(const std::vector<engine::Ref<Level>>& list) {
  const int index = MConstants::CurrentLevelNumber - 1;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].Get();
}

}  // namespace

// CallLater finds its target by these strings, so renaming an entry means changing the calls that
// use it as well.
void AnimalController::RegisterMethods(engine::MethodTable& m) {
  m.Add("NowFollowThePath", &AnimalController::NowFollowThePath);
  m.Add("OnAlertAnimal", &AnimalController::OnAlertAnimal);
  m.Add("ResetAlert", &AnimalController::ResetAlert);
  m.Add("OnGrowlSound", &AnimalController::OnGrowlSound);
  m.Add("SetInAttackAnimation", &AnimalController::SetInAttackAnimation);
  m.Add("StartAttack", &AnimalController::StartAttack);
  m.Add("DoAttack", &AnimalController::DoAttack);
  m.Add("DoEscape", &AnimalController::DoEscape);
  m.Add("TakeDamage", &AnimalController::TakeDamage);
  m.Add("ResetHit", &AnimalController::ResetHit);
  m.Add("Die", &AnimalController::Die);
  m.Add("KillAnimal", &AnimalController::KillAnimal);
  m.Add("ReSpawnAnimal", &AnimalController::ReSpawnAnimal);
  m.Add("ResetVariablesForFishes", &AnimalController::ResetVariablesForFishes);
  m.Add("ResetPosition", &AnimalController::ResetPosition);
  m.Add("DummyDeath", &AnimalController::DummyDeath);
  m.Add("OnDeadByStoryCamera", &AnimalController::OnDeadByStoryCamera);
  m.Add("PauseTweenOnArrow", &AnimalController::PauseTweenOnArrow);
  m.Add("WaitForGunShot", &AnimalController::WaitForGunShot);
  m.Add("DeathAnimEvent", &AnimalController::DeathAnimEvent);
  m.Add("PlayDeathSounds", &AnimalController::PlayDeathSounds);
  m.Add("UpdateLocationShotText", &AnimalController::UpdateLocationShotText);
  m.Add("DieButLevelFail", &AnimalController::DieButLevelFail);
}

// ---- Level records ----

Level* AnimalController::CurrentLevel() {
  LevelsManager* manager = LevelsManager::instance.Get();
  return manager ? manager->currentLevel.Get() : nullptr;
}

Level* AnimalController::ExpertLevel() {
  LevelsManager* manager = LevelsManager::instance.Get();
  return manager ? LevelOfNumber(manager->expertLevels) : nullptr;
}

Level* AnimalController::FlyingLevel() {
  LevelsManager* manager = LevelsManager::instance.Get();
  return manager ? LevelOfNumber(manager->flyingLevels) : nullptr;
}

SurvivalLevel* AnimalController::SurvivalStage() {
  SurvivalLevelsManager* survival = SurvivalLevelsManager::instance.Get();
  if (!survival) return nullptr;
  // Already counts from 0, unlike `CurrentLevelNumber`, so nothing is subtracted.
  const int index = survival->currentSurvivalLevel;
  if (index < 0 || static_cast<size_t>(index) >= survival->survivalLevels.size()) return nullptr;
  return survival->survivalLevels[static_cast<size_t>(index)].Get();
}

// The flag is passed as a pointer to a member of Level, so one null check serves whichever flag is
// asked for.
bool AnimalController::CurrentLevelIs(bool Level::*flag) {
  // The flying mode plays without a current level: its flags read as clear there.
  const Level* level = CurrentLevel();
  return level && level->*flag;
}

// ---- Start-up ----

void AnimalController::OnEnable() { killed = false; }

// The work is in a routine because the data may not be there yet on the first frame; nothing in
// StartUp past its wait runs until `isAnimalDataSet` is true.
void AnimalController::OnFirstFrame() { StartRoutine(StartUp()); }

engine::Routine AnimalController::StartUp() {
  while (!isAnimalDataSet) co_await engine::NextFrame();

  // An animator that is already assigned is kept; only an empty reference is filled from this
  // node.
  if (!myAnim) myAnim = GetComponent<engine::Animator>();
  hudElement = node().GetComponentInChildren<engine::TargetMarker>(true);
  const bool continuous = CurrentLevelIs(&Level::continuosRunningMission);
  if (continuous && !isFlyingAnimal) ShowMarker(false);
  _fullHealth = health;
  SetShown(healthBarBg, false);
  if (isEnvAnimal) ShowMarker(false);

  const bool saveMission = LevelsManager::instance && CurrentLevelIs(&Level::IsSaveMission);
  if (isDummyAnimal) {
    // The draw gives 0, 1 or 2, so about one dummy in three eats and the others stand idle.
    if (!continuous) SetAnimation(engine::Random::Int(0, 3) == 0 ? Eat : Idle);
    ShowMarker(false);
    // A decoration animal cannot be hit: its zones go, and the tag tells the hit dispatch what it is.
    for (AnimalLocationDamage* zone : node().GetComponentsInChildren<AnimalLocationDamage>(true)) {
      // The node is reached through the zone, so it is tagged before the zone is destroyed.
      zone->node().tag = "dummyAnimal";
      engine::Destroy(zone);
    }
    FillPath();
    // FillPath leaves at least one point, so a size of 1 means there is nowhere to walk and the
    // dummy stays put.
    if (waypointList.size() > 1) CallLater("NowFollowThePath", 0);
    if (isIdle || saveMission) {
      ShowSaveAttack(true);
      if (engine::Outline* outline = Outline.Get()) outline->SetEnabled(true);
    }
    co_return;
  }

  FillPath();
  const Mode mode = MConstants::CurrentGameMode;
  switch (mode) {
    case Mode::SURVIVAL_MODE: {
      const SurvivalLevel* stage = SurvivalStage();
      const bool run = stage && stage->continuosRunningMission;
      // The upper bound is left out of the draw: a running survival stage starts after 3 or 4 s, a
      // running expert level below after 3, 4 or 5 s.
      CallLater("NowFollowThePath", run ? static_cast<float>(engine::Random::Int(3, 5)) : kStartDelay);
      break;
    }
    case Mode::EXPERT_MODE: {
      const Level* level = ExpertLevel();
      const bool run = level && level->continuosRunningMission;
      CallLater("NowFollowThePath", run ? static_cast<float>(engine::Random::Int(3, 6)) : kStartDelay);
      break;
    }
    case Mode::MODE4_FLYING:
    case Mode::MODE5_UNDERWATER: {
      // The flying mode has no current level, so its record is looked up by number.
      const Level* level = mode == Mode::MODE4_FLYING ? FlyingLevel() : CurrentLevel();
      const bool run = level && level->continuosRunningMission;
      CallLater("NowFollowThePath", run ? engine::Random::Float(0.2f, 0.3f) : kStartDelay);
      break;
    }
    default:
      // Being idle goes before a running mission: no path is booked, and the animal stays on the
      // point FillPath put it on unless an alert later builds a path.
      if (isIdle) {
        // A standing animal faces its first way point and eats, or waits in its attack pose.
        const AIWaypointsContainer* container = _myWayPoint.Get();
        const engine::Node* first = container && !container->waypoints.empty() ? container->waypoints[0].Get() : nullptr;
        if (first) transform().SetRotation(first->transform.rotation());
        SetAnimation(startInAttack ? Attack : Eat);
      } else if (continuous) {
        CallLater("NowFollowThePath", saveMission || isFlyingAnimal ? 0.0f : startWaitTime);
      } else {
        // The random delay spreads out the starts of animals that were created together.
        CallLater("NowFollowThePath", engine::Random::Float(0.1f, 0.5f));
      }
      break;
  }
  if (saveMission && !isEnvAnimal) {
    if (engine::Outline* outline = Outline.Get()) outline->SetEnabled(true);
    ShowSaveAttack(true);
  }
}

// Rebuilds the list from the container on the root node and places the animal on its first point.
// A missing point is logged and left out, so the path joins its neighbours directly.
void AnimalController::FillPath() {
  waypointList.clear();
  if (engine::Node* root = WayPointRoot.Get()) {
    _myWayPoint = root->GetComponent<AIWaypointsContainer>();
    if (const AIWaypointsContainer* container = _myWayPoint.Get()) {
      for (const auto& point : container->waypoints) {
        if (const engine::Node* p = point.Get()) {
          waypointList.push_back(p->transform.position());
        } else {
          engine::Log::Error("AnimalController ", node().Path(), ": a way point of ", root->name, " is missing");
        }
      }
    } else {
      engine::Log::Error("AnimalController ", node().Path(), ": way-point root ", root->name, " has no AIWaypointsContainer");
    }
  }
  // With no root, no container or no usable point, the animal's own position becomes the only
  // point. The list is therefore never empty here, and the index 0 below is valid.
  if (waypointList.empty()) waypointList.push_back(transform().position());
  transform().SetPosition(waypointList[0]);
}

// ---- Paths ----

float AnimalController::CalculateTotalDistance(const std::vector<engine::Vec3>& points) {
  float total = 0;
  // Adds up the straight legs between neighbours: points at 0, 3 and 7 on a line give 3 + 4 = 7.
  // An empty list or a single point gives 0, and the leg that closes a loop is not counted.
  for (size_t i = 1; i < points.size(); ++i) total += engine::Vec3::Distance(points[i - 1], points[i]);
  return total;
}

// Replaces `MyTween` with a new tween over the points and has it call the given member at
// way-point changes. `duration` is the length at time scale 1, and callers put the animal's speed
// into `timeScale`: 60 s at a scale of 2 plays in 30 s.
engine::Tween AnimalController::BuildPath(const std::vector<engine::Vec3>& points, float duration,
                                          engine::PathType type, bool closed, float lookAhead, int loops,
                                          void (AnimalController::*callback)(int), float timeScale) {
  // One path at a time: a path left behind would move the animal again the next time its tweens play.
  MyTween.Kill();
  engine::PathOptions options;
  options.type = type;
  options.closed = closed;
  options.resolution = 10;
  options.mode = engine::PathMode::Full3D;
  options.lookAhead = lookAhead;
  // The callback holds a reference rather than a bare `this`, so it does nothing once the animal
  // is gone.
  engine::Ref<AnimalController> self(this);
  MyTween = engine::Tween::Path(&node(), points, duration, options);
  MyTween.SetEase(engine::Ease::Linear)
      .SetLoops(loops)
      .SetTimeScale(timeScale)
      .OnWaypointChange([self, callback](int index) {
        if (AnimalController* animal = self.Get()) (animal->*callback)(index);
      });
  return MyTween;
}

// Sets the walking state first and lets `running` replace it for a continuous mission. Such a
// mission plays at the run speed with a callback that does nothing, so its way points start no
// pauses and count no run points. The other paths play at a walk speed and report to
// OnWayPointChangeCallback.
void AnimalController::NowFollowThePath() {
  using engine::PathType;
  currentState = States::Walking;
  SetAnimation(Walk);
  const float walk = static_cast<float>(walkSpeed);
  const float run = static_cast<float>(runSpeed);
  auto running = [this] {
    currentState = States::Running;
    SetAnimation(Run);
  };
  const Mode mode = MConstants::CurrentGameMode;
  switch (mode) {
    case Mode::SURVIVAL_MODE: {
      const SurvivalLevel* stage = SurvivalStage();
      if (stage && stage->continuosRunningMission) {
        running();
        BuildPath(waypointList, kSurvivalPathSeconds, PathType::CatmullRom, false, kLookAhead, -1,
                  &AnimalController::OnContinuosWayPointChangeCallback, run);
      } else {
        BuildPath(waypointList, kSurvivalPathSeconds, PathType::Linear, true, kLookAhead, -1,
                  &AnimalController::OnWayPointChangeCallback, static_cast<float>(survivalModeWalkSpeed));
      }
      return;
    }
    case Mode::EXPERT_MODE:
    case Mode::MODE4_FLYING: {
      const Level* level = mode == Mode::EXPERT_MODE ? ExpertLevel() : FlyingLevel();
      // The path's duration comes from the level, so without one no tween is made.
      if (!level) {
        engine::Log::Error("AnimalController ", node().Path(), ": no level ", MConstants::CurrentLevelNumber,
                           " to take the path's duration from");
        return;
      }
      const float duration = static_cast<float>(level->waypointDurationTime);
      if (level->continuosRunningMission) {
        running();
        BuildPath(waypointList, duration, PathType::CatmullRom, false, kLookAhead, -1,
                  &AnimalController::OnContinuosWayPointChangeCallback, run);
      } else {
        BuildPath(waypointList, duration, PathType::Linear, true, kLookAhead, -1,
                  &AnimalController::OnWayPointChangeCallback, walk);
      }
      return;
    }
    case Mode::MODE5_UNDERWATER: {
      // Fish of an ordinary underwater level stay where they are, swimming in place.
      const Level* level = CurrentLevel();
      // Returning here leaves the walk animation set above playing, with no tween to move the
      // fish.
      if (!level || !level->continuosRunningMission) return;
      running();
      BuildPath(waypointList, static_cast<float>(level->waypointDurationTime), PathType::CatmullRom, true, 0.0f, -1,
                &AnimalController::OnContinuosWayPointChangeCallback, run);
      return;
    }
    default: {
      const Level* level = CurrentLevel();
      if (level && level->continuosRunningMission) {
        running();
        // The level decides whether this path closes into a loop. The run speed is cut by a third:
        // a `runSpeed` of 3 gives a time scale of 2.
        BuildPath(waypointList, static_cast<float>(level->waypointDurationTime), PathType::Linear,
                  level->isPathLoopable, kLookAhead, -1, &AnimalController::OnContinuosWayPointChangeCallback,
                  run / 1.5f);
      } else {
        BuildWalkingPath();
      }
      return;
    }
  }
}

// `walkSpeed` acts twice, once in the duration and once as the time scale: 40 units at a speed of
// 2 make a 20 s path that plays in 10 s. It must not be 0, since the distance is divided by it.
void AnimalController::BuildWalkingPath() {
  const float walk = static_cast<float>(walkSpeed);
  // A curve needs a third point to bend through; with two points or fewer the path is straight.
  const auto type = waypointList.size() > 2 ? engine::PathType::CatmullRom : engine::PathType::Linear;
  BuildPath(waypointList, CalculateTotalDistance(waypointList) / walk, type, true, kLookAhead, -1,
            &AnimalController::OnWayPointChangeCallback, walk);
}

// An alert run only counts its way points and leaves early. Otherwise the walk speed is set again,
// and the animal may stop to eat or idle.
void AnimalController::OnWayPointChangeCallback(int index) {
  if (isAnimalOnAlert && !canAttack) {
    // Every way point of an alert run is a run point: an animal that keeps running from the player
    // gets away once the level's limit is reached.
    alertCount += 1;
    runPointCount += 1;
    // `alertCount` starts again with each alert, while `runPointCount` is left as it is here and
    // so adds up over several alerts. RunPointsExhausted compares that sum with the level's limit.
    if (alertCount >= kAlertWayPoints) ResetAlert();
    return;
  }
  // An animal still marked as running outside an alert passes over way points before it acts on
  // one: if `kRunSkipWayPoints` were 3, the first two would return here and the third would go on.
  if (currentState == States::Running) {
    _skipPointCount += 1;
    if (_skipPointCount < kRunSkipWayPoints) return;
    _skipPointCount = 0;
  }
  const bool survival = MConstants::CurrentGameMode == Mode::SURVIVAL_MODE;
  MyTween.SetTimeScale(static_cast<float>(survival ? survivalModeWalkSpeed : walkSpeed));
  // Flying animals get their speed set but do not pause at way points.
  if (isFlyingAnimal) return;
  const AIWaypointsContainer* container = _myWayPoint.Get();
  const bool eatPoint = container && std::find(container->eatPointNumbers.begin(), container->eatPointNumbers.end(),
                                               index) != container->eatPointNumbers.end();
  // An eat point always starts a pause. At other points the draw must be 501 to 999, which is 499
  // chances in 1000.
  if (eatPoint) {
    pauseSequence = StartRoutine(PauseTween(true));
  } else if (engine::Random::Int(0, 1000) > kIdlePauseDraw) {
    pauseSequence = StartRoutine(PauseTween(false));
  }
}

void AnimalController::OnContinuosWayPointChangeCallback(int /*index*/) {}

// Pauses the node's tweens, plays the eating or idle animation for `kPauseSeconds` and then walks
// on. The routine is kept in `pauseSequence` so that StopPause can end it early.
engine::Routine AnimalController::PauseTween(bool eat) {
  engine::Tween::Pause(&node());
  // Without an animator there is nothing to play while standing, and nothing resumes the walk.
  if (!myAnim) co_return;
  SetAnimation(eat ? Eat : Idle);
  currentState = States::Idle;
  const Mode mode = MConstants::CurrentGameMode;
  // This call can end the level as well as test the limit. When it returns true the routine stops,
  // and the animal stays paused.
  if (mode != Mode::MODE4_FLYING && mode != Mode::EXPERT_MODE && RunPointsExhausted()) co_return;
  co_await engine::Seconds(kPauseSeconds);
  // The state may have changed during the wait. A kill, an attack or a forced pause now governs
  // the animal, and playing the tweens would set it moving again.
  if (killed || attacking || isPausedForceFully) co_return;
  currentState = States::Walking;
  SetAnimation(Walk);
  engine::Tween::Play(&node());
}

// Tests the limit and also acts on it: the first time it is reached, the player is marked as
// losing and the HUD ends the game. Without a stage or level the limit counts as not reached.
bool AnimalController::RunPointsExhausted() {
  bool reached = false;
  if (MConstants::CurrentGameMode == Mode::SURVIVAL_MODE) {
    const SurvivalLevel* stage = SurvivalStage();
    reached = stage && Level::RunPointsLimitReached(stage->runPointsLimit, runPointCount);
  } else if (const Level* level = CurrentLevel()) {
    reached = level->RunPointsLimitReached(runPointCount);
  }
  if (!reached) return false;
  if (MConstants::isGameOver) return true;  // an ended level keeps its result
  // Written before GameOver is called, so the result is already in place when the HUD runs.
  MConstants::isPlayerWin = false;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->GameOver();
  return true;
}

void AnimalController::StopPause() { StopRoutine(pauseSequence); }

// ---- Alert run ----

void AnimalController::OnAlertAnimal() {
  const bool escape = CurrentLevelIs(&Level::escapeAttackMission);
  // An animal already on alert returns here, so a repeated alert neither restarts `alertCount` nor
  // prolongs the run.
  if (isDummyAnimal || startInAttack || isHIt || isAnimalOnAlert) return;
  // An animal that can attack ignores the alert, except in an escape mission, where the alert
  // starts its attack.
  if (canAttack && !escape) return;
  if (LevelsManager::instance && CurrentLevelIs(&Level::continuosRunningMission)) return;
  if (escape) {
    StartAttack();
    return;
  }
  // A standing animal may have no path yet, so it gets one to run along. An animal with an active
  // path stays on it and only changes pace.
  if (!MyTween.IsActive() && !waypointList.empty()) BuildWalkingPath();
  alertCount = 0;
  // A pause left running would wake after `kPauseSeconds` and put the animal back to walking in
  // the middle of its run.
  StopPause();
  if (!isPausedForceFully) engine::Tween::Play(&node());
  currentState = States::Running;
  isAnimalOnAlert = true;
  SetAnimation(Run);
  // Has to follow BuildWalkingPath, which gives the new tween the walking time scale.
  MyTween.SetTimeScale(kAlertTimeScale);
}

// Keeps the same tween and only slows it down. In survival mode, that mode's own walk speed
// returns at the next way point handled by OnWayPointChangeCallback.
void AnimalController::ResetAlert() {
  currentState = States::Walking;
  SetAnimation(Walk);
  isAnimalOnAlert = false;
  MyTween.SetTimeScale(static_cast<float>(walkSpeed));
}

// ---- Animation, sounds, markers ----

void AnimalController::SetAnimation(int id) {
  engine::Animator* animator = myAnim.Get();
  // Without an animator `AnimID` stays unchanged too, and the death sounds below are not started.
  if (!animator) return;
  // Turns off each listed parameter except the wanted one, so no two of them stay on together. A
  // new animation parameter has to join this list, or it will stay on once set.
  for (int parameter : {Idle, Walk, Eat, Run, SloMoRun, Death, Attack, Swim, inAttack}) {
    if (parameter != id) animator->SetBool(parameter, false);
  }
  animator->SetBool(id, true);
  AnimID = id;
  if (id == Death && engine::Scenes::ActiveName() != MConstants::Env_UnderWater) StartRoutine(PlayDeathSounds());
}

void AnimalController::OnGrowlSound() {
  engine::Log::Info("OnGrowlSound..............");
  PlayOnce(growlSound);
}

void AnimalController::SetInAttackAnimation() {
  if (!startInAttack) SetAnimation(inAttack);
}

void AnimalController::PlayOnce(const engine::AudioClipRef& clip) {
  // Plays through the shared source of SoundsManager; if the manager, its source or the clip is
  // missing, the call is silent.
  SoundsManager* sounds = SoundsManager::instance.Get();
  engine::AudioSource* source = sounds ? sounds->audioSource.Get() : nullptr;
  if (source && clip) source->PlayOneShot(clip);
}

void AnimalController::ShowMarker(bool show) {
  engine::TargetMarker* marker = hudElement.Get();
  if (!marker) return;
  // A marker on the animal's own object is switched as a component, so the animal stays in the world.
  if (&marker->node() == &node()) {
    marker->SetEnabled(show);
  } else {
    marker->node().SetActive(show);
  }
}

void AnimalController::ShowSaveAttack(bool show) { SetShown(saveAttack, show); }

// An empty reference is ignored, so callers can pass optional objects without a check.
void AnimalController::SetShown(const engine::Ref<engine::Node>& object, bool show) {
  if (engine::Node* n = object.Get()) n->SetActive(show);
}

// ---- Per step: thermal organs; water splash ----

void AnimalController::OnFixedStep() {
  if (isDummyAnimal) return;
  // Comes before the organ checks, because their early returns would otherwise skip it for animals
  // without organs.
  ApproachPrey();
  if (internalBodyParts.empty()) return;
  const engine::Node* first = internalBodyParts[0].Get();
  if (!first) return;
  // Organs are touched only when the thermal flag and the first organ disagree.
  const bool thermal = MConstants::ThermalVision;
  // The first organ stands for the whole list, since the loop below switches them together.
  // Switching that organ alone elsewhere would make this test misjudge the rest.
  if (thermal == first->activeSelf()) return;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) SetShown(hud->organsCamera, thermal);
  for (const auto& part : internalBodyParts) SetShown(part, thermal);
}

void AnimalController::OnTriggerBegin(engine::Collider& other) {
  // Allows one splash for as long as `isParticleEmited` stays set. The flag is also set when the
  // pool returns nothing, so a failed request is not repeated.
  if (other.node().layer != kWaterLayer || isParticleEmited) return;
  ObjectPool* pool = ObjectPool::instance.Get();
  engine::Node* splash = pool ? pool->GetObjectForType("Impact_Water", false) : nullptr;
  if (splash) {
    const engine::Vec3 at = transform().position();
    // Takes x and z from the animal and the height from the water's node: an animal at (5, 2, 7)
    // over water at height 0 gets its splash at (5, 0, 7).
    splash->transform.SetPositionAndRotation({at.x, other.node().transform.position().y, at.z},
                                             engine::Quat::Euler(-90, 0, 0));
  }
  isParticleEmited = true;
}
