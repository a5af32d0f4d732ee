#pragma once
// One card of the trophy tab: an enemy kind as an acquired trophy (its level and name) or as a black
// silhouette with the level at which it unlocks.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class ZRTrophieItem : public engine::Component {
  ENGINE_COMPONENT(ZRTrophieItem)
 public:
  engine::Ref<engine::Image> targetImage;
  engine::Ref<engine::Image> bgImage;
  engine::Ref<engine::Label> unlockLevelText;
  engine::Ref<engine::Label> detailsText;
  engine::Ref<engine::Node> unlockedDetails;  ///< shown on an acquired trophy
};
