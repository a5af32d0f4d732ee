// The attack run of a hunted animal, its attack and escape, and the approach to a prey animal.
#include "core/MConstants.h"
#include "enemies/AIWaypointsContainer.h"
#include "enemies/AnimalController.h"
#include "engine/Log.h"
#include "engine/rendering/Camera.h"
#include "levels/HudMenuManager.h"
#include "levels/Level.h"
#include "levels/SurvivalLevelsManager.h"
#include "levels/ZRWave.h"
#include "services/EventAnalyticsScript.h"
#include "services/EventCatalogue.h"

namespace {

using Mode = MConstants::GAME_MODES;

constexpr float kAttackAnimatorSpeed = 0.25f;
constexpr float kAttackPathTimeScale = 0.5f;
constexpr float kAttackWindow = 1.5f;          // seconds from the attack to the strike, no prey
constexpr float kPreyAttackWindow = 0.15f;     // the same with a prey
constexpr float kFlyingResume = 0.25f;         // a bird flies on this long into the strike ...
constexpr float kFlyingStrike = 0.75f;         // ... and strikes for this long
constexpr float kStrikeSeconds = 0.6f;         // from the strike to the loss
constexpr float kEscapeSpeed = 0.8f;           // animator speed and path time scale while escaping

void ShowHudObject(engine::Ref<engine::Node> HudMenuManager::*object, bool show) {
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) AnimalController::SetShown(hud->*object, show);
}

}  // namespace

void AnimalController::StartAttack() {
  if (isPausedForceFully || startInAttack || !canAttack || attacking || health <= 0) return;
  attacking = true;
  engine::Node* root = attackWayPointRoot.Get();
  if (!root) return;
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (hud) hud->PlayFastBgMusic();

  // The run starts where the animal stands: its first way point is moved there. Each run builds its
  // path afresh, so a second run has the same points (and the same strike point) as the first.
  _myAttackWayPoint = root->GetComponent<AIWaypointsContainer>();
  attackWayPointList.clear();
  if (AIWaypointsContainer* container = _myAttackWayPoint.Get()) {
    if (!container->waypoints.empty()) {
      if (engine::Node* first = container->waypoints[0].Get()) first->transform.SetPosition(transform().position());
    }
    for (const auto& point : container->waypoints) {
      if (const engine::Node* p = point.Get()) attackWayPointList.push_back(p->transform.position());
    }
  } else {
    engine::Log::Error("AnimalController ", node().Path(), ": attack root ", root->name, " has no AIWaypointsContainer");
  }
  // Upright, keeping the way it faces.
  transform().SetRotation(engine::Quat::Euler(0, transform().eulerAngles().y, 0));

  engine::Tween::Pause(&node());
  StopPause();
  SetAnimation(Run);
  currentState = States::Running;
  if (hud) hud->zoomOut();
  MyTween.Kill();
  const float speed = runSpeedMultiPlier * static_cast<float>(runSpeed);
  BuildPath(attackWayPointList, CalculateTotalDistance(attackWayPointList) / speed, engine::PathType::Linear, true,
            0.01f, 1, &AnimalController::OnAttackWayPointCallback, 1.0f);

  if (isPreyAnimal || !isDummyAnimal) {
    ShowSaveAttack(true);
    if (engine::Outline* outline = Outline.Get()) outline->SetEnabled(true);
    ShowMarker(false);
  }
}

void AnimalController::OnAttackWayPointCallback(int index) {
  if (isDummyAnimal) return;
  const int n = static_cast<int>(attackWayPointList.size());
  switch (MConstants::CurrentGameMode) {
    case Mode::SURVIVAL_MODE:
      if (index == n - 1 && !MConstants::isGameOver && attacking) StartRoutine(DoAttack());
      return;
    case Mode::EXPERT_MODE: {
      const Level* level = ExpertLevel();
      if (index != n - 2 || !attacking) return;
      // An escape mission's animal runs off; it never strikes.
      StartRoutine(level && level->escapeAttackMission ? DoEscape() : DoAttack());
      return;
    }
    default:
      if (CurrentLevelIs(&Level::escapeAttackMission)) return;
      if (index == n - 2 && attacking) StartRoutine(DoAttack());
      return;
  }
}

void AnimalController::ApproachPrey() {
  const AnimalController* prey = targetPreyAnimal.Get();
  if (!attacking || !prey) return;
  if (engine::Vec3::Distance(transform().position(), prey->transform().position()) >= ditancToAttack) return;
  engine::Log::Error("....................");
  StartRoutine(DoAttack());
  // The path's own strike point must not start a second attack.
  attacking = false;
}

engine::Routine AnimalController::DoAttack() {
  ShowHudObject(&HudMenuManager::redAlert, true);
  SetAnimation(Attack);
  engine::Tween::Pause(&node());
  engine::Animator* animator = myAnim.Get();
  const float animatorSpeed = animator ? animator->speed : 1.0f;
  if (animator) animator->speed = kAttackAnimatorSpeed;
  MyTween.SetTimeScale(kAttackPathTimeScale);
  if (ZRWave* wave = waveHandler.Get()) wave->StopPreyAnimal();
  co_await engine::Seconds(targetPreyAnimal ? kPreyAttackWindow : kAttackWindow);

  if (ZRWave* wave = waveHandler.Get()) wave->KillDummyAnimal();
  if (isFlyingAnimal) {
    co_await engine::Seconds(kFlyingResume);
    SetAnimation(Run);
    engine::Tween::Play(&node());
    co_await engine::Seconds(kFlyingStrike);
  }
  ShowHudObject(&HudMenuManager::redAlert, false);
  if (engine::Animator* a = myAnim.Get()) a->speed = animatorSpeed;
  co_await engine::Seconds(kStrikeSeconds);

  if (killed) co_return;
  FailLevelByAttack();
}

void AnimalController::FailLevelByAttack() {
  // A level that has ended keeps its result: the last bullet wins without killing its target, whose
  // strike may still land after the win.
  if (MConstants::isGameOver) return;
  const Mode mode = MConstants::CurrentGameMode;
  if (mode == Mode::SURVIVAL_MODE) {
    if (SurvivalLevelsManager* survival = SurvivalLevelsManager::instance.Get()) {
      if (engine::Node* cam = survival->weaponCamera.Get()) {
        if (auto* camera = cam->GetComponent<engine::Camera>()) camera->SetEnabled(false);
      }
      SetShown(survival->cfUi, false);
      SetShown(survival->fpBody, false);
    }
  }
  ShowHudObject(&HudMenuManager::bloodSplatterImg, true);
  MConstants::isPlayerWin = false;
  if (mode == Mode::EXPERT_MODE) {
    const Level* level = ExpertLevel();
    MConstants::LevelFailReason = level && level->huntAnimalAttackMission
                                      ? "You Failed To Save The Animals, That's Sad."
                                      : "You Died, Looser!!!";
  }
  if (!MConstants::isGameOver) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) {
      hud->GameOver();
    } else {
      engine::Log::Error("AnimalController ", node().Path(), ": the attack ends the level but there is no HUD");
    }
  }
  if (EventAnalyticsScript* analytics = EventAnalyticsScript::instance.Get()) {
    analytics->AddAnalyticsEvent(EventCatalogue::LevelEvent(MConstants::CurrentLevelNumber, "Fail"));
  }
}

engine::Routine AnimalController::DoEscape() {
  ShowHudObject(&HudMenuManager::greyAlert, true);
  SetAnimation(Swim);
  engine::Animator* animator = myAnim.Get();
  const float animatorSpeed = animator ? animator->speed : 1.0f;
  if (animator) animator->speed = kEscapeSpeed;
  MyTween.SetTimeScale(kEscapeSpeed);
  co_await engine::Seconds(kEscapeSeconds);

  if (engine::Animator* a = myAnim.Get()) a->speed = 1;
  MyTween.SetTimeScale(1);
  ShowHudObject(&HudMenuManager::greyAlert, false);
  engine::Tween::Play(&node());
  if (engine::Animator* a = myAnim.Get()) a->speed = animatorSpeed;
  if (killed || MConstants::isGameOver) co_return;  // killed, or the level ended meanwhile with its result
  engine::Tween::Play(&node());
  MConstants::LevelFailReason = "Animal Escaped In front Of Your Eyes";
  MConstants::isPlayerWin = false;
  if (!MConstants::isGameOver) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->GameOver();
  }
}

void AnimalController::OnAttackTutorial(int index) {
  if (index != 2) return;
  SetAnimation(Attack);
  engine::Tween::Pause(&node());
  ShowHudObject(&HudMenuManager::fireBtn, true);
}
