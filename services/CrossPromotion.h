#pragma once
// The promo panel: one promoted game drawn at random each time the panel opens; its install button
// opens that game's store page.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class CrossPromotion : public engine::Component {
  ENGINE_COMPONENT(CrossPromotion)
 public:
  engine::Ref<engine::Image> myIconImage;
  engine::Ref<engine::Image> rectangleImage;
  engine::Ref<engine::Label> gameName;
  engine::Ref<engine::Label> punchLine;
  engine::Ref<engine::Label> rating;
  std::string bundleID;
  int32_t randomIndex = 0;

  static void RegisterMethods(engine::MethodTable& m);

  /// Draws the game shown; with no promoted games the panel closes.
  void OnEnable() override;
  /// Opens the game's store page, sends "Cross_Promo_Click" and closes.
  void OnInstallClick();
  /// Destroys the panel's object.
  void OnClose();
};
