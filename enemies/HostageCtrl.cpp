/*
 * Releases a hostage when the player enters the portal's trigger: the portal hides its parent,
 * then HostageRlease sends the hostage running and schedules its hiding.
 */
#include "enemies/HostageCtrl.h"

#include "engine/animation/Animator.h"

void HostageCtrl::RegisterMethods(engine::MethodTable& m) {
  m.Add("HostageRlease", &HostageCtrl::HostageRlease);
  m.Add("DisableHostage", &HostageCtrl::DisableHostage);
}

void HostageCtrl::OnFirstFrame() {
  // Once detached, the hostage stays active when its former parent is switched off.
  node().SetParent(nullptr);
  navigationAgent = GetComponent<engine::NavAgent>();
}

void HostageCtrl::HostageRlease() {
  released_ = true;
  engine::NavAgent* agent = navigationAgent.Get();
  if (agent) agent->baseOffset = 0;
  if (auto* animator = GetComponent<engine::Animator>()) {
    animator->SetEnabled(true);
    animator->SetTrigger("Run");
  }
  // Without an agent or a destination the hostage does not travel, yet it is still hidden after
  // the delay.
  if (const engine::Node* to = Destination.Get(); agent && to) agent->GoTo(to->transform.position());
  CallLater("DisableHostage", kHideDelay);
}

void HostageCtrl::DisableHostage() { node().SetActive(false); }

void FinalPortalCtrl::OnTriggerBegin(engine::Collider& other) {
  if (!other.node().CompareTag("Player")) return;
  if (engine::Node* holder = node().parent()) holder->SetActive(false);
  if (HostageCtrl* hostage = Hostage.Get()) hostage->HostageRlease();
}
