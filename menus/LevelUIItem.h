#pragma once
// One card of the menu's dinosaur world: a dinosaur level with its location, its main target's picture
// and a play button. The world is open once the campaign's last unlocked level reaches
// `totalLevelsToUnlock`; before that the card's play button is greyed out and a play-by-video button
// and the levels still to go show instead. Playing sets the dinosaur mode and the card's level, shows
// the menu's loading popup and loads the level's environment scene 2 s later.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Sprite.h"
#include "levels/ZRLevelDetails.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

class LevelUIItem : public engine::Component {
  ENGINE_COMPONENT(LevelUIItem)
 public:
  /// Seconds from a play tap to the scene load.
  static constexpr float kLoadDelay = 2.0f;

  int32_t levelId = 1;                          ///< the dinosaur level played
  ZRLevelDetails levelDetails;                  ///< its location, main target and environment scene
  engine::Ref<engine::Image> targetImage;       ///< the main target's picture
  engine::Ref<engine::Label> targetNameText;    ///< the location line
  engine::Ref<engine::Button> btnPlay;
  engine::Ref<engine::Button> btnByAds;
  engine::Ref<engine::Node> dinoLockInfo;       ///< shown while the world is locked
  engine::Ref<engine::Label> dinloLevelsLeft;   ///< "N LEVEL LEFT TO UNLOCK"
  int32_t totalLevelsToUnlock = 10;

  static void RegisterMethods(engine::MethodTable& m);

  /// Sets the card up from the live record each time it shows.
  void OnEnable() override;
  /// Plays the card's level (the play button; not gated here, the locked card greys its button).
  void OnLevelClick();
  /// Plays the card's level after a rewarded video (the no-video popup when none is ready).
  void OnByWathingAd();
  /// End of the video: the level is played only when the video succeeded.
  void OnRewardSuccess(bool isSuccess);

 private:
  engine::Routine LoadAfterDelay();
  bool loading_ = false;  // a play tap is loading the level; a second tap meanwhile is ignored
};

/// The dinosaur world tab: its tab button's picture while it shows, and the tab-view event.
class ZRDinoWorld : public engine::Component {
  ENGINE_COMPONENT(ZRDinoWorld)
 public:
  engine::Ref<engine::Image> tabImage;
  std::vector<engine::SpriteRef> imageSprites;  ///< [0] while the tab shows, [1] while hidden

  void OnEnable() override;
  void OnDisable() override;
};
