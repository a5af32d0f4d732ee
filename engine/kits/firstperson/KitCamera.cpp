/*
 * Looks up the player's weapon in hand afresh each frame and eases the camera's field of view
 * toward its zoom, or toward defaultFov when the player, the weapon or the zoom is missing.
 */
#include "engine/kits/firstperson/KitCamera.h"

#include "engine/Clock.h"
#include "engine/kits/firstperson/KitPlayer.h"
#include "engine/kits/firstperson/KitWeapon.h"
#include "engine/rendering/Camera.h"

namespace engine {

KitCamera* KitCamera::Main() {
  Camera* camera = Camera::main();
  return camera ? camera->GetComponent<KitCamera>() : nullptr;
}

void KitCamera::OnLateFrame() {
  auto* camera = GetComponent<Camera>();
  if (!camera) return;
  Node* playerNode = playerObj.Get();
  KitPlayer* player = playerNode ? playerNode->GetComponent<KitPlayer>() : nullptr;
  KitWeapon* weapon = player ? player->WeaponInHand() : nullptr;
  const float wanted = player && player->zoomed && weapon && weapon->canZoom ? weapon->zoomFOV : defaultFov;
  // Steps by a bounded angle: at 240 degrees per second, a 0.02 s frame moves it 4.8 degrees at
  // most.
  camera->fieldOfView = Mathf::MoveTowards(camera->fieldOfView, wanted, zoomSpeed * Time::deltaTime());
}

}  // namespace engine
