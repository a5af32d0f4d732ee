/*
 * Keeps the fill fraction within 0..1 and derives the rectangle's size from the sprite's pixels
 * and the canvas density.
 */
#include "engine/ui/Image.h"

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
  if (!sprite || sprite->pixelsPerUnit <= 0) return;
  UiCanvas* canvas = node().GetComponentInParent<UiCanvas>(true);
  float reference = canvas ? canvas->referencePixelsPerUnit : 100.0f;
  // A sprite 200 pixels wide at 50 pixels per unit, under a reference of 100, becomes 200 * 2 =
  // 400 units wide.
  float unitsPerPixel = reference / sprite->pixelsPerUnit;
  UiRect& rect = UiRect::Of(node());
  rect.anchorMax = rect.anchorMin;
  rect.sizeDelta = {sprite->width * unitsPerPixel, sprite->height * unitsPerPixel};
}

std::string_view Image::spriteName() const { return sprite ? std::string_view(sprite->name) : std::string_view(); }

}  // namespace engine
