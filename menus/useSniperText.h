#pragma once
// A timed hint on the level HUD: 2 s after it shows, the wave line asks for the sniper for 4 s.
#include "engine/Component.h"
#include "engine/Routine.h"

class useSniperText : public engine::Component {
  ENGINE_COMPONENT(useSniperText)
 public:
  static constexpr const char* kHint = "Use Sniper to Clear this Leve";

  static void RegisterMethods(engine::MethodTable& m);

  void OnEnable() override;
  engine::Routine ShowMessageText();
};
