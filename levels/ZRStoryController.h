#pragma once
// A level's story cut-scene that fails the level. The class itself comes with the story cut-scene
// feature; levels already point at theirs.
#include "engine/Component.h"

class ZRStoryController : public engine::Component {
  ENGINE_COMPONENT(ZRStoryController)
};
