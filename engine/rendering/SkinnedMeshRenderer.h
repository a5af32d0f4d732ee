#pragma once
// Draws a mesh bent by a skeleton of child transforms.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/rendering/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
  ENGINE_COMPONENT(SkinnedMeshRenderer)
 public:
  std::string sharedMesh;            ///< name of the mesh asset drawn
  Ref<Node> rootBone;
  std::vector<Ref<Node>> bones;
  bool updateWhenOffscreen = false;
};

}  // namespace engine
