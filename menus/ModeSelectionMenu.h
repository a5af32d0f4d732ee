#pragma once
// The mode menu: one card per mode. Showing it lifts the lock overlays of the modes the player's
// progress has opened; a card's mode is set (after the mode-loading overlay) and the level selection
// opens.
#include <cstdint>
#include <optional>

#include "core/MConstants.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Node;
}

class ModeSelectionMenu : public engine::Component {
  ENGINE_COMPONENT(ModeSelectionMenu)
 public:
  engine::Ref<engine::Node> lockOverlay;       ///< over the endless card; lifted past campaign level 5
  engine::Ref<engine::Node> thirdLockOverlay;  ///< over the third card; lifted past savanna level 10
  engine::Ref<engine::Node> flyLockOverlay;    ///< over the flying card; lifted past desert level 10
  engine::Ref<engine::Node> endlessModeInfo;
  engine::Ref<engine::Node> thirdModeInfo;
  engine::Ref<engine::Node> flyModeInfo;
  engine::Ref<engine::Node> tutorialBg;  ///< first-run hints
  engine::Ref<engine::Node> clickImage;

  /// The mode of a card id (1 and 2 the campaign mode, 3 savanna, 4 flying, 5 underwater).
  static std::optional<MConstants::GAME_MODES> ModeOfCard(int id);

  static void RegisterMethods(engine::MethodTable& m);

  void OnEnable() override;
  /// A card was tapped: the hints go and the choice is reported.
  void SelectMode(int id);
  /// The record's chosen environment becomes `id`; a card's mode is set and the level selection shown.
  void LoadLevel(int id);
  void showEndlessLockInfo();
  void hideEndlessLockInfo();
  void Show3rdModeLockedInfo();
  void hideThirdLockInfo();
  void ShowFlyModeLockedInfo();
  void ShowAdAfterAlertView() {}
};
