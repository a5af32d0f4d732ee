#pragma once
// Scenery of an island: painted black while the island is still locked, in its own materials after.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/rendering/Material.h"

namespace engine {
class Renderer;
}  // namespace engine

class IslandObjectsToHide : public engine::Component {
  ENGINE_COMPONENT(IslandObjectsToHide)
 public:
  std::vector<engine::MaterialRef> startMaterial;  ///< its materials at creation

  /// Joins its island's scenery and remembers its materials.
  void OnCreate() override;
  /// Black (every slot `black`) or its own materials again.
  void ChangeMaterials(bool black);
};
