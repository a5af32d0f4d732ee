#pragma once
// The out-of-ammunition dialog's video offer: a rewarded video that, once earned, gives both of the
// player's guns their starting reserve again and closes the dialog. Without a video ready the HUD's
// no-video popup says so and the dialog stays, so the player can still give up. A video refused or
// failed grants nothing.
#include "engine/Component.h"

class AmmoVideoRefill : public engine::Component {
  ENGINE_COMPONENT(AmmoVideoRefill)
 public:
  static void RegisterMethods(engine::MethodTable& m);

  /// The dialog's video button.
  void WatchVideoToRefill();
  /// The video's end: on success the weapon slots refill both guns.
  void OnVideoEnded(bool success);
};
