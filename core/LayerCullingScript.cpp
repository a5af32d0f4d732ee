/*
 * Sets cull distances once on the camera of the same node; the fill with 0 comes first, as 0
 * stands for the far plane.
 */
#include "core/LayerCullingScript.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/rendering/Camera.h"

void LayerCullingScript::OnFirstFrame() {
  auto* camera = node().GetComponent<engine::Camera>();
  if (!camera) {
    engine::Log::Error("LayerCullingScript: no camera on ", node().name);
    return;
  }
  camera->layerCullDistances.fill(0);
  camera->layerCullDistances[14] = 180;
  camera->layerCullDistances[16] = 100;
  camera->layerCullDistances[21] = 80;
}
