#pragma once
// The mode-loading overlay: it covers the mode menu for a few seconds, before a card's mode opens its
// level selection (4 s) or when the back action returns to the mode menu (5 s).
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

class ModeSelectionMenu;

class CustomLoading : public engine::Component {
  ENGINE_COMPONENT(CustomLoading)
 public:
  static constexpr float kModeSeconds = 4.0f;
  static constexpr float kBackSeconds = 5.0f;

  engine::Ref<ModeSelectionMenu> modeSelection;
  int32_t mid = 0;  ///< the card id waiting to load

  static void RegisterMethods(engine::MethodTable& m);

  /// Shows the overlay and, 4 s later, opens the mode of card `id`.
  void OnModeLoading(int id);
  /// Shows the overlay for 5 s.
  void handleBack();
  /// The card's mode, then the overlay hides.
  void SwitchToLevel();
  void Deactive();
};
