#pragma once
// A billboard: each frame a label turns its back to the main camera so that it reads the right way
// round (away from `target` while the last-bullet camera runs, or when there is no main camera).
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class TextLookAt : public engine::Component {
  ENGINE_COMPONENT(TextLookAt)
 public:
  engine::Ref<engine::Node> target;

  void OnFrame() override;
};
