#pragma once
// Makes what stands between the air-strike camera and its target see-through for a few seconds, then
// has the player side take back the controls and the gameplay camera (its "ResetAfterAirStrike", called
// by name) and restores the materials.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/rendering/Material.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

class StoryCamObstructionHandler : public engine::Component {
  ENGINE_COMPONENT(StoryCamObstructionHandler)
 public:
  engine::Ref<engine::Camera> storyCamera;       ///< the air-strike camera
  engine::Ref<engine::Node> targetTransform;     ///< what it looks at
  uint32_t obstructionLayers = 0;                ///< layers that may block the view
  float hideDuration = 6;                        ///< seconds of game time the view stays clear
  std::vector<engine::Ref<engine::MeshRenderer>> hiddenRenderers;  ///< renderers made see-through
  std::vector<engine::MaterialRef> hiddenMetarils;                  ///< their own materials, same order
  engine::MaterialRef semiMaterial;              ///< the see-through material

  static void RegisterMethods(engine::MethodTable& m) {
    m.Add("HandleObstructions", &StoryCamObstructionHandler::HandleObstructions);
  }

  /// Restarts the see-through pass (restoring what the last one changed first).
  void HandleObstructions();

  void OnEnable() override;

 private:
  engine::Routine SeeThroughPass();
  void RestoreMaterials();

  engine::RoutineHandle pass;
};
