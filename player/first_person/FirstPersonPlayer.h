#pragma once
// The first-person player of the hunting and survival scenes: the kit's player with the game's hooks.
// Opening the zoom marks the HUD's scope view open; every way out of the zoom closes the HUD's scope
// state (the zoom control also marks it closed); when the hit points run out the weapons disappear
// before the kit's death; and the death's fade ends the level as lost through the HUD.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/kits/firstperson/KitPlayer.h"

class FirstPersonPlayer : public engine::KitPlayer {
  ENGINE_COMPONENT(FirstPersonPlayer)
 public:
  /// Seconds from the full death fade to its object being hidden.
  static constexpr float kFadeHideDelay = 1.0f;

  /// The scene's player; set when it is created.
  static inline engine::Ref<FirstPersonPlayer> instance;

  static void RegisterMethods(engine::MethodTable& m);

  void OnCreate() override;

  /// Closes the HUD's scope state: when its scope group (UI entry 1) is shown, the HUD zooms out.
  static void CloseScope();
  /// Hides the death fade (called by name after the fade).
  void HideFade();

 protected:
  void ZoomOpened() override;
  void ZoomClosed(engine::ZoomExit why) override;
  void HitPointsGone() override;
  void DeathFadeComplete() override;
};
