/*
 * Offers its five actions by name through the method table, so a renamed entry breaks whoever
 * calls it by the old string. Each action works on the flash renderer or the gun node. The flash
 * and pose actions do nothing when their reference is empty, while dropping a missing gun logs an
 * error.
 */
#include "player/MuzzleCTRL.h"

#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rendering/MeshRenderer.h"

void MuzzleCTRL::RegisterMethods(engine::MethodTable& m) {
  m.Add("EnableMuzzli", &MuzzleCTRL::EnableMuzzli);
  m.Add("DisableMuzzli", &MuzzleCTRL::DisableMuzzli);
  m.Add("DetachWeapon", &MuzzleCTRL::DetachWeapon);
  m.Add("GunIdlePosition", &MuzzleCTRL::GunIdlePosition);
  m.Add("GunShootPosition", &MuzzleCTRL::GunShootPosition);
}

void MuzzleCTRL::EnableMuzzli() {
  if (engine::MeshRenderer* flash = muzzle.Get()) flash->SetEnabled(true);
}

void MuzzleCTRL::DisableMuzzli() {
  if (engine::MeshRenderer* flash = muzzle.Get()) flash->SetEnabled(false);
}

void MuzzleCTRL::DetachWeapon() {
  // Comes before the gun check, so the flash goes dark even when there is no gun to drop.
  DisableMuzzli();
  engine::Node* gun = Gun.Get();
  if (!gun) {
    engine::Log::Error("MuzzleCTRL: no gun to drop on ", node().name);
    return;
  }
  gun->SetParent(nullptr, true);
  gun->AddComponent<engine::RigidBody>();
  if (auto* box = gun->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

void MuzzleCTRL::GunIdlePosition() {
  if (engine::Node* gun = Gun.Get()) {
    // The values are relative to the gun's parent, so this pose and the shooting one only make
    // sense while the gun is still in the hand.
    gun->transform.SetLocalPosition({-0.037f, 0.157f, 0.033f});
    gun->transform.SetLocalRotation(engine::Quat::Euler(-62.816f, -57.867f, 115.783f));
  }
}

void MuzzleCTRL::GunShootPosition() {
  if (engine::Node* gun = Gun.Get()) {
    gun->transform.SetLocalPosition({-0.019f, 0.168f, 0.05f});
    gun->transform.SetLocalRotation(engine::Quat::Euler(-63.272f, -96.739f, 174.416f));
  }
}
