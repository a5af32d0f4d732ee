#pragma once
// The device back key quits the game from the screen this sits on; `back` is hidden as it shows.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Node;
}

class OnBack : public engine::Component {
  ENGINE_COMPONENT(OnBack)
 public:
  engine::Ref<engine::Node> back;

  void OnEnable() override;
  void OnFrame() override;
};
