#pragma once
// Makes a copy of a marker where a scene binding asks for one.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class CreateCheckPoint : public engine::Component {
  ENGINE_COMPONENT(CreateCheckPoint)
 public:
  engine::Ref<engine::Node> clone;         ///< the marker template
  engine::Ref<engine::Node> transformPos;  ///< where the copy goes
  engine::Ref<engine::Node> parent;        ///< the copy's parent

  static void RegisterMethods(engine::MethodTable& m);

  /// A copy of `clone` at the position of `transformPos`, under `parent`.
  void createObject();
};
