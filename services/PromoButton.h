#pragma once
// A promo button whose picture shows a random promoted game, changing every 5 s; a click opens that
// game's store page and draws again 2 s later.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class PromoButton : public engine::Component {
  ENGINE_COMPONENT(PromoButton)
 public:
  /// Seconds between two draws, and from a click to the next draw.
  static constexpr float kRedrawSeconds = 5.0f;
  static constexpr float kClickRedrawSeconds = 2.0f;

  engine::Ref<engine::Image> myIconImage;
  std::string bundleID;
  engine::Ref<engine::Button> button;
  int32_t randomIndex = 0;
  bool RectangleIcon = false;  ///< show wide pictures (only games that have one)

  static void RegisterMethods(engine::MethodTable& m);

  void OnFirstFrame() override;
  /// Draws, then sends "Native_Promo".
  void OnEnable() override;
  /// Picks a game and shows its picture; then draws again after 5 s. With no game to show the picture
  /// is hidden and the button opens nothing until the next draw finds one.
  void Draw();
  /// Opens the store page, draws again after 2 s, sends "Native_Promo_click".
  void OnButtonClick();
};
