/*
 * Runs a bomb that can be hidden by a delayed call or blown up by damage, and a plane scene that
 * fades a shared material to black. The bomb's two ends are independent: a blast leaves the node
 * active, so a pending DeActivate still hides it later. The plane scene writes into the material
 * itself, so leaving the scene has to undo the colour.
 */
#include "enemies/BompCtrl.h"

#include "engine/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/tween/Tween.h"

void BompCtrl::RegisterMethods(engine::MethodTable& m) {
  m.Add("DestroyMango", &BompCtrl::DestroyMango);
  m.Add("ApplyDamage", &BompCtrl::ApplyDamage);
  m.Add("DeActivate", &BompCtrl::DeActivate);
}

void BompCtrl::DestroyMango(float Duration) { CallLater("DeActivate", Duration); }

void BompCtrl::ApplyDamage(float /*damageAmt*/) {
  if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  if (engine::Node* spark = Spark.Get()) spark->SetActive(false);
  if (engine::Node* blast = Explosion.Get()) blast->SetActive(true);
}

void BompCtrl::DeActivate() { node().SetActive(false); }

void AirPlanCtrl::OnEnable() {
  if (engine::Material* material = planeMaterial.get()) {
    material->SetColor("_Color", engine::Color(1, 1, 1, 1));
    // The tween holds only a weak handle, so it does not keep the material alive; once that is
    // gone, reads give black and writes do nothing.
    std::weak_ptr<engine::Material> weak = planeMaterial;
    engine::Tween::To<engine::Color>(
        [weak] { auto m = weak.lock(); return m ? m->GetColor("_Color") : engine::Color(0, 0, 0, 1); },
        [weak](engine::Color c) { if (auto m = weak.lock()) m->SetColor("_Color", c); },
        engine::Color(0, 0, 0, 1), kDarkenSeconds)
        .SetTarget(this);
  }
  if (engine::Node* camera = StoryCamera.Get()) camera->SetActive(true);
  for (const auto& object : ObjectsToDisable) {
    if (engine::Node* n = object.Get()) n->SetActive(false);
  }
}

void AirPlanCtrl::OnDisable() {
  // The tween goes first, or a fade still running would darken the material again after the reset
  // to white.
  engine::Tween::Kill(this);
  if (engine::Material* material = planeMaterial.get()) material->SetColor("_Color", engine::Color(1, 1, 1, 1));
}

void AirPlanCtrl::OnDestroy() { OnDisable(); }
