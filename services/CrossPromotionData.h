#pragma once
// A second list of promoted games kept as editor data; no step of the game reads it.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"

struct AdsData {
  std::string Name;
  engine::SpriteRef Icon;
  engine::SpriteRef RectangleIcon;
  std::string BundleId;
  std::string PunchLine;
  std::string Rating;
};

class CrossPromotionData : public engine::Component {
  ENGINE_COMPONENT(CrossPromotionData)
 public:
  std::vector<AdsData> adsList;
};
