#pragma once
// The trophy tab of the main menu: one card per enemy kind, under the acquired group once the player
// has killed one of that kind, else under the locked group as a black silhouette with the level at
// which it unlocks. The cards are built from the kill counters when the tab first shows.
#include <cstdint>
#include <string>
#include <vector>

#include "enemies/ZREnemyMain.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class ScrollView;
}  // namespace engine

/// One trophy.
struct ZrTrophieDetails {
  ENEMY_AI targetAnimal = ENEMY_AI::FEMALE_GANGSTER;
  std::string type = "Deer";  ///< not shown
  int32_t unlockAtLv = 1;     ///< the level shown on the trophy
  engine::SpriteRef targetSprite;  ///< not used: the kind's picture comes from the record holder
};

class ZRTrophieManager : public engine::Component {
  ENGINE_COMPONENT(ZRTrophieManager)
 public:
  engine::Ref<engine::Node> trophieItemTemplate;          ///< card template (a ZRTrophieItem)
  engine::Ref<engine::Node> acquiredTrophieTransform;     ///< parent of the acquired cards
  engine::Ref<engine::Node> acquiredNotTrophieTransform;  ///< parent of the locked cards
  std::vector<engine::SpriteRef> bgImageSprites;          ///< card backgrounds, one drawn per card
  std::vector<ZrTrophieDetails> zrTrophieDetails;         ///< the trophies, in order
  engine::Ref<engine::Image> tabImage;                    ///< the tab button's picture
  std::vector<engine::SpriteRef> imageSprites;            ///< 0 selected tab, 1 unselected tab
  engine::Ref<engine::Node> scrollViewContent;            ///< the scroll content laid out after the cards

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  /// The tab picture shows selected; "TrophieTab".
  void OnEnable() override;
  /// The tab picture shows unselected.
  void OnDisable() override;

  /// Builds one card per trophy under its group.
  void SetTrophiesDetails();
};
