/*
 * Keeps the material slots and a parallel list of flags telling which slots hold a private copy,
 * and works out the world box and its visibility. The setters clear the flags, while material()
 * and materials() go through OwnCopy, which copies a slot once and then hands out that same copy.
 * Both lists must stay equally long, since OwnCopy indexes them with one number.
 */
#include "engine/rendering/Renderer.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/rendering/Camera.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      localBounds(other.localBounds),
      sortingOrder(other.sortingOrder),
      receiveShadows(other.receiveShadows),
      castShadows(other.castShadows),
      slots_(other.slots_),
      owned_(other.slots_.size(), false) {}

void Renderer::SetSharedMaterial(MaterialRef m) {
  if (slots_.empty()) {
    slots_.push_back(std::move(m));
    owned_.push_back(false);
  } else {
    slots_.front() = std::move(m);
    owned_.front() = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<MaterialRef> ms) {
  slots_ = std::move(ms);
  owned_.assign(slots_.size(), false);
}

MaterialRef Renderer::OwnCopy(size_t slot) {
  if (!slots_[slot]) return nullptr;
  if (!owned_[slot]) {
    auto copy = Material::CopyOf(*slots_[slot]);
    copy->name += " (Instance)";
    slots_[slot] = std::move(copy);
    owned_[slot] = true;
  }
  return slots_[slot];
}

MaterialRef Renderer::material() {
  if (slots_.empty()) return nullptr;
  return OwnCopy(0);
}

std::vector<MaterialRef> Renderer::materials() {
  std::vector<MaterialRef> out;
  for (size_t i = 0; i < slots_.size(); ++i) out.push_back(OwnCopy(i));
  return out;
}

Bounds Renderer::bounds() const {
  // The axis-aligned box around the rotated, scaled local box.
  const Transform& t = transform();
  Quat r = t.rotation();
  Vec3 e = Vec3::Scale(localBounds.extents, t.lossyScale());
  // Each half axis is turned on its own, and the absolute parts are summed. Half sizes of 0.5 in x
  // and y, turned 45 degrees about z, give 0.354 + 0.354 = 0.707 on both axes.
  Vec3 ex = r * Vec3(e.x, 0, 0), ey = r * Vec3(0, e.y, 0), ez = r * Vec3(0, 0, e.z);
  Vec3 extents{std::fabs(ex.x) + std::fabs(ey.x) + std::fabs(ez.x), std::fabs(ex.y) + std::fabs(ey.y) + std::fabs(ez.y),
               std::fabs(ex.z) + std::fabs(ey.z) + std::fabs(ez.z)};
  return {t.TransformPoint(localBounds.center), extents};
}

bool Renderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  Bounds b = bounds();
  // The half diagonal, so the sphere encloses the whole box.
  float radius = b.extents.Magnitude();
  for (Camera* c : Camera::allCameras()) {
    if (c->WouldDraw(node().layer, b.center, radius)) return true;
  }
  return false;
}

}  // namespace engine
