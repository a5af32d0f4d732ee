/*
 * Sends every change of the value through Set, which clamps it, stores it and notifies only on a
 * real difference. Range and rounding setters store their new settings first, then pass the
 * current value through again.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/Math.h"

namespace engine {

float Slider::Clamped(float v) const {
  // std::clamp needs ordered bounds, so a range given as 10 to 0 still clamps to 0..10.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? Mathf::Round(v) : v;
}

void Slider::Set(float v, bool notify) {
  v = Clamped(v);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const { return min_ == max_ ? 0.0f : Mathf::InverseLerp(min_, max_, value_); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(t))); }

void Slider::SetMinValue(float v) { SetRange(v, max_); }
void Slider::SetMaxValue(float v) { SetRange(min_, v); }

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

}  // namespace engine
