#pragma once
// Draws a mesh with its materials.
#include <string>

#include "engine/rendering/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  std::string mesh;  ///< name of the mesh asset drawn
};

}  // namespace engine
