#pragma once
// Gives its own button the shared button-click sound.
#include "engine/Component.h"

class PlayButtonClickScript : public engine::Component {
  ENGINE_COMPONENT(PlayButtonClickScript)
 public:
  void OnFirstFrame() override;
};
