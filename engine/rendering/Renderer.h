#pragma once
// Renderer: the base of everything that draws on a node (meshes, skinned meshes, trails). It holds
// the shared materials; material() gives the renderer its own copy on first use, so changing it leaves
// the shared asset (and every other renderer using it) alone.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  Renderer() = default;
  /// A copy shares its original's materials and makes its own copies on first use.
  Renderer(const Renderer& other);

  /// Box around the drawn shape in the node's local space, before scale (metres).
  Bounds localBounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  int sortingOrder = 0;
  bool receiveShadows = true;
  bool castShadows = true;

  /// The first material slot (shared asset, or this renderer's own copy once material() was used).
  MaterialRef sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front(); }
  void SetSharedMaterial(MaterialRef material);
  const std::vector<MaterialRef>& sharedMaterials() const { return slots_; }
  void SetSharedMaterials(std::vector<MaterialRef> materials);
  /// This renderer's own copy of its first material (named "<name> (Instance)"), made on first use.
  MaterialRef material();
  /// Own copies of every slot.
  std::vector<MaterialRef> materials();
  /// Puts `material` in the first slot as given; a later material() copies it again.
  void SetMaterial(MaterialRef material) { SetSharedMaterial(std::move(material)); }
  void SetMaterials(std::vector<MaterialRef> materials) { SetSharedMaterials(std::move(materials)); }

  /// The world-space box around the drawn shape.
  Bounds bounds() const;
  /// True when an enabled camera would draw it (frustum, culling mask and layer distance).
  bool isVisible() const;

 private:
  MaterialRef OwnCopy(size_t slot);
  std::vector<MaterialRef> slots_;
  std::vector<bool> owned_;  // slot holds this renderer's own copy
};

}  // namespace engine
