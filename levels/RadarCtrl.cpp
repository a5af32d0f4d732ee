/*
 * Answers the Player tag only; other colliders leave the trigger armed.
 */
#include "levels/RadarCtrl.h"

#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiGroup.h"
#include "levels/HudMenuManager.h"

void RadarCtrl::OnTriggerBegin(engine::Collider& other) {
  if (!other.node().CompareTag("Player")) return;
  HudMenuManager* hud = HudMenuManager::instance.Get();
  engine::Node* radar = hud ? hud->Radar.Get() : nullptr;
  if (auto* group = radar ? radar->GetComponent<engine::UiGroup>() : nullptr) {
    group->alpha = 1;
  } else {
    engine::Log::Error("RadarCtrl ", node().Path(), ": no radar with a canvas group on the HUD");
  }
  // This runs after a failed lookup as well, so a missing radar is logged once and not tried
  // again.
  node().SetActive(false);
}
