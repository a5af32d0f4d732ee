/*
 * Makes the body copy at most once while it lives; the copy is set to the player's origin, marked
 * and switched on before the game's hook receives it, so the hook gets it finished.
 */
#include "engine/kits/firstperson/KitBody.h"

#include "engine/Engine.h"
#include "engine/kits/firstperson/KitGame.h"

namespace engine {

void KitBody::OnFirstFrame() {
  const Node* body = bodyTemplate.Get();
  if (!body || copy_) return;
  Node* made = Instantiate(*body, &node());
  made->transform.SetLocalPosition(Vec3::Zero());
  made->transform.SetLocalRotation(Quat::Identity());
  if (!made->GetComponent<KitBodyClone>()) made->AddComponent<KitBodyClone>();
  made->SetActive(true);
  copy_ = made;
  KitGame::Current().BodyCopyMade(*made);
}

}  // namespace engine
