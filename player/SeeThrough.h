#pragma once
// The see-through pass of the cut-away cameras: every enabled mesh renderer between a camera and what
// it watches is drawn with a see-through material until it is given its own material back. The
// renderers and their own materials are kept by the caller, in two lists of the same order.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/rendering/Material.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

struct SeeThrough {
  /// Radius of the sphere swept from the camera to what it watches, metres.
  static constexpr float kSweepRadius = 2.0f;
  /// Most renderers one pass turns see-through.
  static constexpr int kMaxObstructions = 64;

  /// Gives every remembered renderer (still there) its own material back and empties both lists.
  static void Restore(std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                      std::vector<engine::MaterialRef>& materials);
  /// Sweeps a sphere from `from` to `to` on `layers`: every enabled mesh renderer met is remembered with
  /// its own material and drawn with `semiMaterial`.
  static void Hide(engine::Vec3 from, engine::Vec3 to, uint32_t layers, const engine::MaterialRef& semiMaterial,
                   std::vector<engine::Ref<engine::MeshRenderer>>& renderers,
                   std::vector<engine::MaterialRef>& materials);
};
