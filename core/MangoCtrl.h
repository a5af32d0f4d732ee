#pragma once
// On a thrown fruit: switches it off when its flight is over.
#include "engine/Component.h"

class MangoCtrl : public engine::Component {
  ENGINE_COMPONENT(MangoCtrl)
 public:
  static void RegisterMethods(engine::MethodTable& m);
  /// Switches the fruit off `Duration` seconds from now.
  void DestroyMango(float Duration) { CallLater("DeActivate", Duration); }
  void DeActivate();
};
