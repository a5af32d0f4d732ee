#pragma once
// A burst fruit: each time it is switched on, its pieces fly apart. The pushes are drawn as it is
// switched on and given at the next fixed step, once the pieces (switched on with it) are in the world.
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class RigidBody;
}

class mangoPieces : public engine::Component {
  ENGINE_COMPONENT(mangoPieces)
 public:
  std::vector<engine::Ref<engine::Node>> pieces;

  void OnEnable() override;

 private:
  engine::Routine Push(std::vector<std::pair<engine::Ref<engine::RigidBody>, engine::Vec3>> pushes);
};
