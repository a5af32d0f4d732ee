#pragma once
// The promoted games, as editor data of a persistent holder that the promo panel and button read.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"

/// One promoted game.
struct AdsList {
  std::string Name;
  engine::SpriteRef Icon;           ///< square picture
  engine::SpriteRef RectangleIcon;  ///< wide picture; may be absent
  std::string BundleId;             ///< the game's application id in the store
  std::string PunchLine;
  std::string Rating;
};

class PromoController : public engine::Component {
  ENGINE_COMPONENT(PromoController)
 public:
  /// The holder; a later one replaces it.
  static inline engine::Ref<PromoController> instance;

  std::vector<AdsList> adsList;

  void OnCreate() override;
};
