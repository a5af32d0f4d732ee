/*
 * Runs a chain of markers in which touching one arms the next. On the first frame each marker that
 * is not a finish switches off the trigger of the one after it, which keeps the order. The
 * player's touch switches that trigger on, lights the next marker and hides the touched one, while
 * a finish marker reports the game complete to the HUD.
 */
#include "levels/CheckPoint.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/rendering/Renderer.h"
#include "levels/CheckPointController.h"
#include "levels/HudMenuManager.h"
#include "levels/LevelsManager.h"

namespace {

// A marker's trigger: its capsule when it has one, else its box.
engine::Collider* TriggerOf(engine::Node& marker) {
  if (auto* capsule = marker.GetComponent<engine::CapsuleCollider>()) return capsule;
  return marker.GetComponent<engine::BoxCollider>();
}

void SetTrigger(engine::Node& marker, bool on) {
  if (engine::Collider* trigger = TriggerOf(marker)) trigger->SetEnabled(on);
}

engine::MaterialRef ActiveMaterial() {
  LevelsManager* levels = LevelsManager::instance.Get();
  return levels ? levels->greenCheckPointMaterial : nullptr;
}

void Light(engine::Renderer* renderer, const engine::MaterialRef& material) {
  // Without a renderer or a material the marker keeps its look.
  if (renderer && material) renderer->SetMaterial(material);
}

}  // namespace

void CheckPoint::OnFirstFrame() {
  engine::Node* next = nextPoint.Get();
  // A marker disarms its successor, not itself, so one that no other marker points to can be
  // touched from the start.
  if (next && !isFinishPoint) SetTrigger(*next, false);
  if (isStartPoint) {
    const engine::MaterialRef active = ActiveMaterial();
    Light(GetComponent<engine::Renderer>(), active);
    Light(chilfMesh.Get(), active);
  }
}

void CheckPoint::OnTriggerBegin(engine::Collider& other) {
  if (!other.node().CompareTag(kPlayerTag)) return;
  engine::Node* next = nextPoint.Get();
  if (isFinishPoint) {
    // A finish marker activates the whole next node instead of arming its trigger.
    if (next) next->SetActive(true);
    if (HudMenuManager* hud = HudMenuManager::instance.Get()) hud->GameComplete();
  } else {
    if (next) {
      SetTrigger(*next, true);
      if (auto* renderer = next->GetComponent<engine::Renderer>()) {
        const engine::MaterialRef active = ActiveMaterial();
        Light(renderer, active);
        if (auto* marker = next->GetComponent<CheckPoint>()) Light(marker->chilfMesh.Get(), active);
      }
    }
    if (CheckPointController* controller = CheckPointController::instance.Get()) controller->PlayPickSound();
  }
  // Deactivating the node comes last, once the next marker is armed, and takes this one out of
  // play.
  node().SetActive(false);
}
