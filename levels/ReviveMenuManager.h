#pragma once
// A revive offer panel: the game stands almost still while it is open. Declining closes it and ends
// the level through the HUD, which shows the level-end menu; accepting only closes it and lets the game
// run again (the scene binds the revive itself, a rewarded video, to the same button).
#include "engine/Component.h"

class ReviveMenuManager : public engine::Component {
  ENGINE_COMPONENT(ReviveMenuManager)
 public:
  /// Time scale while the panel is open.
  static constexpr float kOpenTimeScale = 0.001f;

  static void RegisterMethods(engine::MethodTable& m);

  /// Slows the game almost to a stop.
  void OnEnable() override;

  /// Closes the panel, full speed again, and the level ends with the level-end menu.
  void NoRevive();
  /// Closes the panel at full speed; it revives nothing itself.
  void YesRevive();
};
