/*
 * Sets the rotation from the target first, then overwrites it from the main camera unless
 * IslastBullet is set.
 */
#include "core/TextLookAt.h"

#include "core/MConstants.h"
#include "engine/rendering/Camera.h"

void TextLookAt::OnFrame() {
  engine::Transform& t = transform();
  // Own position minus the target's points away from it: label at z 5, target at z 0, forward is
  // +z.
  if (engine::Node* n = target.Get()) t.SetRotation(engine::Quat::LookRotation(t.position() - n->transform.position()));
  if (MConstants::IslastBullet) return;
  if (engine::Camera* camera = engine::Camera::main()) {
    t.SetRotation(engine::Quat::LookRotation(t.position() - camera->transform().position()));
  }
}
