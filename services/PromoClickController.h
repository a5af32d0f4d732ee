#pragma once
// A promo image that shows a promoted game the player has not clicked yet, remembering clicks in the
// promo file. Entries are drawn at random; a click marks the entry clicked, saves the file and opens
// the entry's link, but only when the link is a store page: a link read from the file is never opened
// as it stands otherwise.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Sprite.h"
#include "services/PromoDataSrialized.h"

namespace engine {
class Image;
}

class PromoClickController : public engine::Component {
  ENGINE_COMPONENT(PromoClickController)
 public:
  /// Draws of entries that cannot be shown, per entry of the list, before the image is switched off.
  static constexpr int kDrawsPerEntry = 4;

  std::vector<engine::SpriteRef> promoSpriteList;  ///< index = entry Id - 1
  std::optional<PromoDataSerializeableScript> promo;  ///< the entry shown
  engine::Ref<engine::Image> promoImage;

  static void RegisterMethods(engine::MethodTable& m);

  void OnEnable() override;
  /// Marks the shown entry clicked, saves, opens its link (a store page only), draws again and sends
  /// the custom event "PromoClicked".
  void PromoteGame();
  /// Draws an entry to show. An entry that is clicked, or whose Id has no picture in
  /// `promoSpriteList`, cannot be shown; after 4 x (entries) such draws the image is switched off.
  void Draw();

 private:
  void SetShown(bool shown);
};
