#pragma once
// A picture on the interface: a sprite tinted by a colour, optionally filled only in part (bars, gauges).
#include <string_view>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Component {
  ENGINE_COMPONENT(Image)
 public:
  SpriteRef sprite;               ///< empty: a plain rectangle of the colour
  Color color = Color::White();   ///< tint, alpha included
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;             ///< the side or corner the fill starts from
  bool fillClockwise = true;
  bool preserveAspect = false;    ///< keep the sprite's aspect inside the rectangle
  bool raycastTarget = true;      ///< takes touches

  /// 0..1: the part of the image shown when it is Filled.
  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount);
  /// Sizes the rectangle to the sprite's pixels at the canvas' reference density (and makes its anchors
  /// a point, so the size is the size delta); nothing without a sprite.
  void SetNativeSize();
  /// The sprite's name, or empty.
  std::string_view spriteName() const;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
