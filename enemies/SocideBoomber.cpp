/*
 * Runs a bomber from look-out to chase to one of two ends, and a trigger that reveals groups of
 * them. OnFrame starts the chase and calls Blast at close range, while DamageApplie handles death
 * by shooting. Both ends set IsDie, which stops the chase and makes the other end impossible. A
 * shot bomber goes through the ragdoll and, in survival, SurvivalDrop, whose counters live in
 * MConstants and so are shared by all bombers.
 */
#include "enemies/SocideBoomber.h"

#include "core/MConstants.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "enemies/FOVDetection.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"
#include "levels/WaveDataController.h"
#include "player/first_person/FirstPersonPlayer.h"
#include "player/first_person/FirstPersonWeapon.h"
#include "player/first_person/FirstPersonWeaponSlots.h"

using engine::Vec3;

namespace {

bool InSurvival() { return MConstants::CurrentGameMode == MConstants::GAME_MODES::SURVIVAL_MODE; }

void Notify(const std::string& text) {
  HudMenuManager* hud = HudMenuManager::instance.Get();
  if (!hud) return;
  if (engine::Label* line = hud->NotificationText.Get()) line->text = text;
  // The running notification is stopped before the new one starts, so the two don't overlap on the
  // same line.
  hud->StopRoutine("ShowNotification");
  hud->StartRoutine("ShowNotification");
}

// True only when both the loaded rounds and the reserve are used up; a slot without a gun does not
// count as empty.
bool GunEmpty(const FirstPersonWeaponSlots& slots, int32_t gunId) {
  const FirstPersonWeapon* gun = slots.Gun(gunId);
  return gun && gun->ammo <= 0 && gun->bulletsLeft <= 0;
}

}  // namespace

void SocideBoomber::RegisterMethods(engine::MethodTable& m) {
  m.Add("DamageApplie", &SocideBoomber::DamageApplie);
  m.Add("EnableAiRegdol", &SocideBoomber::EnableAiRegdol);
  m.Add("DeactiveBody", &SocideBoomber::DeactiveBody);
  m.Add("PlayStoryCameraWithDelay", &SocideBoomber::PlayStoryCameraWithDelay);
}

bool SocideBoomber::inFOV(const engine::Node& checking, const engine::Node& target, float maxAngle, float maxRadius) {
  return FOVDetection::inFOV(checking, target, maxAngle, maxRadius, engine::LayerMask::All);
}

void SocideBoomber::OnFirstFrame() {
  // The default of 5 becomes 100 hit points. This must run once only, as a second pass would
  // multiply the health again.
  ShootCount *= kHealthScale;
  animator = GetComponent<engine::Animator>();
  agent = GetComponent<engine::NavAgent>();
  MMIcon = node().GetComponentInChildren<engine::MinimapItem>(true);
  if (FirstPersonPlayer* p = FirstPersonPlayer::instance.Get()) Player = &p->node();
}

void SocideBoomber::StartChase() {
  StartFolowing = true;
  // In survival this method is called every frame, so running_ keeps the animation from restarting
  // each time.
  if (!running_) {
    running_ = true;
    if (engine::Animator* anim = animator.Get()) anim->Play("Runing");
  }
}

void SocideBoomber::OnFrame() {
  engine::Node* target = Player.Get();
  engine::NavAgent* a = agent.Get();
  if (IsDie) {
    // The agent can still be moving after death, so the stop is repeated while it has any
    // velocity.
    if (a && StartFolowing && a->velocity().SqrMagnitude() > 0) a->SetStopped(true);
    return;
  }
  if (!target) return;
  if (InSurvival()) {
    StartChase();
  } else if (!StartFolowing && inFOV(node(), *target, maxAngle, maxRadius)) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) Notify(hud->Sucide_Bomber_Detected);
    StartChase();
  }
  const float d = Vec3::Distance(transform().position(), target->transform.position());
  // Nearness alone is not enough: a bomber 2 m away that has not noticed the player stays put. One
  // that notices him at that range blows up in the same frame.
  if (d < kBlastDistance && StartFolowing) {
    Blast();
  } else if (StartFolowing && a) {
    a->GoTo(target->transform.position());
  }
}

void SocideBoomber::Blast() {
  if (engine::Node* mesh = AgentMesh.Get()) mesh->SetActive(false);
  if (engine::NavAgent* a = agent.Get()) a->SetStopped(true);
  if (engine::Animator* anim = animator.Get()) anim->SetEnabled(false);
  if (engine::Node* blast = Explosion.Get()) blast->SetActive(true);
  // From here OnFrame returns early, so the blast happens once, and later hits can neither count a
  // kill nor leave a drop.
  IsDie = true;
  blownUp_ = true;
  engine::Node* target = Player.Get();
  if (auto* fp = target ? target->GetComponent<FirstPersonPlayer>() : nullptr) {
    fp->ApplyDamage(kBlastDamage, nullptr, true);
  } else {
    StartRoutine("PlayStoryCameraWithDelay");
  }
}

void SocideBoomber::DamageApplie(float Damage) {
  ShootCount -= Damage;
  // With 100 health, hits of 60 and 40 leave 40 and then 0, and the second one kills. Hits after
  // death still lower ShootCount but go no further.
  if (IsDie || ShootCount > 0) return;
  // Outside survival the detection notice may still be showing, so it is taken down with its
  // bomber.
  if (!InSurvival()) {
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) {
      hud->StopRoutine("ShowNotification");
      if (engine::Label* line = hud->NotificationText.Get()) line->text.clear();
    }
  }
  IsDie = true;
  if (engine::NavAgent* a = agent.Get()) a->SetStopped(true);
  EnableAiRegdol();
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnemyKilled();
  if (engine::MinimapItem* icon = MMIcon.Get()) icon->Hide();
  if (InSurvival()) SurvivalDrop();
}

// Picks at most one pickup, in order: health for a player in need, health by count, a gun by
// count. Starting from zero with a player never in need, kills 1 to 3 raise both counters to 3,
// kill 4 gives a gun, kills 5 and 6 bring the health counter to 5, and kill 7 gives health and
// clears both.
void SocideBoomber::SurvivalDrop() {
  const FirstPersonPlayer* p = FirstPersonPlayer::instance.Get();
  const FirstPersonWeaponSlots* slots = FirstPersonWeaponSlots::instance.Get();
  const LevelsManager* level = LevelsManager::instance.Get();
  const engine::Node* health = level ? level->HealthItem.Get() : nullptr;
  const engine::Node* drop = nullptr;
  // Low hit points or one empty gun is enough. This drop leaves the counters untouched.
  const bool needy = (p && p->hitPoints < kLowHealth) ||
                     (slots && (GunEmpty(*slots, slots->Gun2) || GunEmpty(*slots, slots->Gun1)));
  if (needy) {
    drop = health;
  } else if (MConstants::HealtInstLimit >= kHealthDropCount) {
    MConstants::HealtInstLimit = 0;
    MConstants::GunInstLimit = 0;
    drop = health;
  } else if (MConstants::GunInstLimit >= kGunDropCount) {
    MConstants::GunInstLimit = 0;
    const WaveDataController* waves = WaveDataController::Instance.Get();
    if (waves && !waves->Dropablegun.empty()) {
      // Int leaves out its upper bound, so the list size covers every valid index; the check above
      // keeps an empty list from being indexed.
      drop = waves->Dropablegun[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(waves->Dropablegun.size())))].Get();
    }
  } else {
    // Every kill that leaves nothing brings the next health and gun drops nearer.
    MConstants::HealtInstLimit += 1;
    MConstants::GunInstLimit += 1;
  }
  if (!drop) return;
  gunInst = engine::Instantiate(*drop, transform().position() + Vec3(1, 1, 1), engine::Quat::Identity());
}

void SocideBoomber::EnableAiRegdol() {
  // The animator has to let go of the bones before physics can move them.
  if (engine::Animator* anim = animator.Get()) anim->SetEnabled(false);
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  if (engine::Node* body = Body.Get()) {
    for (engine::RigidBody* b : body->GetComponentsInChildren<engine::RigidBody>(true)) {
      b->SetKinematic(false);
      // Speeds are cleared so that the body collapses from rest.
      b->SetVelocity(Vec3::Zero());
      b->SetAngularVelocity(Vec3::Zero());
    }
    for (engine::Collider* c : body->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(true);
  }
  StartRoutine("DeactiveBody");
}

engine::Routine SocideBoomber::DeactiveBody() {
  co_await engine::Seconds(kBodyHideDelay);
  node().SetParent(nullptr);
  node().SetActive(false);
}

engine::Routine SocideBoomber::PlayStoryCameraWithDelay() {
  co_await engine::Seconds(kStoryEndDelay);
  // The blast took the player: the level ends as lost through the HUD, which opens the level-end
  // screens (raising the end flag alone would leave the level running with nothing to press).
  if (MConstants::isGameOver) co_return;
  MConstants::isPlayerWin = false;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) {
    hud->GameOver();
  } else {
    MConstants::isGameOver = true;
  }
}

void BoomberEnableTrigger::OnFirstFrame() {
  for (const auto& bomber : Boomber) {
    if (engine::Node* b = bomber.Get()) b->SetActive(false);
  }
}

void BoomberEnableTrigger::OnTriggerBegin(engine::Collider& other) {
  // Only the player's collider counts, and TempWave makes the reveal happen once, so walking in
  // again does not bring back bombers that have been hidden since.
  if (TempWave || !other.node().CompareTag("Player")) return;
  TempWave = true;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) Notify(hud->Wavetext);
  for (const auto& bomber : Boomber) {
    if (engine::Node* b = bomber.Get()) b->SetActive(true);
  }
}
