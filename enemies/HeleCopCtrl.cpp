/*
 * Times a helicopter's drop and settles how each dropped character ends. DropChracter runs once
 * from the first frame and switches the characters on in list order. Each character then leaves
 * either through ApplyDamage, which counts a kill and spawns the ragdoll copy, or through
 * EnableAiCharater, which counts none; both switch its node off.
 */
#include "enemies/HeleCopCtrl.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "levels/HudMenuManager.h"

namespace {

void Show(const std::vector<engine::Ref<engine::Node>>& list, size_t i) {
  if (i < list.size()) {
    if (engine::Node* n = list[i].Get()) n->SetActive(true);
  }
}

}  // namespace

void HeleCopCtrl::RegisterMethods(engine::MethodTable& m) { m.Add("DropChracter", &HeleCopCtrl::DropChracter); }

void HeleCopCtrl::OnFirstFrame() { StartRoutine("DropChracter"); }

engine::Routine HeleCopCtrl::DropChracter() {
  co_await engine::Seconds(DelaybetweenSpawning);
  if (engine::Node* rope = Rope.Get()) rope->SetActive(true);
  // With the default values the rope shows at 2 s and the characters at 4, 9 and 14 s.
  co_await engine::Seconds(StartDeley - kRopeLead);
  // A helicopter with fewer characters than it drops drops what it has.
  Show(HeleChara, 0);
  co_await engine::Seconds(StartDeley);
  Show(HeleChara, 1);
  co_await engine::Seconds(StartDeley);
  if (HeleChara.size() > 2) Show(HeleChara, 2);
}

void HeliCharatersCtrl::RegisterMethods(engine::MethodTable& m) {
  m.Add("ApplyDamage", &HeliCharatersCtrl::ApplyDamage);
  m.Add("EnableAiCharater", &HeliCharatersCtrl::EnableAiCharater);
}

void HeliCharatersCtrl::ApplyDamage(float damage) {
  // Hits after the fatal one stop here, so the kill and the ragdoll copy come only once.
  if (health <= 0) return;
  health -= damage;
  if (health > 0) return;
  if (engine::TweenAnimation* drop = DropTween.Get()) drop->Kill();
  node().layer = kWreckLayer;
  if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->EnemyKilled();
  if (const engine::Node* rig = RigCharacter.Get()) {
    const float a = engine::Random::Float(-1, 1);
    const float b = engine::Random::Float(-1, 1);
    engine::Instantiate(*rig, transform().position() + engine::Vec3(a, 1, b), engine::Quat::Identity());
  }
  node().SetActive(false);
}

void HeliCharatersCtrl::EnableAiCharater() {
  if (engine::Node* ground = AIChracter.Get()) {
    // The ground character is moved before it is switched on, so it first appears where this one
    // was.
    ground->transform.SetPosition(transform().position());
    ground->SetActive(true);
  }
  node().SetActive(false);
}
