#pragma once
// One level button of the campaign chapter map: the level's picture, its state against the selected
// level (current, completed, locked) and its number.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Label;
}  // namespace engine
struct PlayerDataSerializeable;

/// How a level button shows its level; the value indexes `levelNotificationSprite`.
enum class MENU_LEVEL_STATE : int32_t { CURRENT = 0, COMPLETED = 1, LOCKED = 2 };

class LevelUIController : public engine::Component {
  ENGINE_COMPONENT(LevelUIController)
 public:
  /// Width and height in pixels of the placeholder pictures made from level sprite names.
  static constexpr float kPictureSize = 256;

  int32_t levelID = 1;                                   ///< campaign level number (set by the map)
  engine::Ref<engine::Image> targetImage;                ///< level picture
  engine::Ref<engine::Image> levelNotificationImage;     ///< state badge
  std::vector<engine::SpriteRef> levelNotificationSprite;  ///< badge per MENU_LEVEL_STATE value
  engine::Ref<engine::Label> chapterText;                ///< level number; optional
  MENU_LEVEL_STATE levelState = MENU_LEVEL_STATE::LOCKED;  ///< state drawn last

  /// The live record, or nullptr without a player-data holder.
  static PlayerDataSerializeable* playerData();

  /// Redraws the button: picture, state against the record's `currentSelectLevel`, number.
  void RefreshState();
};
