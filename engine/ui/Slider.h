#pragma once
// A value between a minimum and a maximum, optionally whole numbers only.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable {
  ENGINE_COMPONENT(Slider)
 public:
  /// Runs with the new value each time it changes (not for the WithoutNotify setters).
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  /// Clamps to the range (and rounds, for whole numbers); notifies when the value changed.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// Where the value lies in the range, 0..1 (0 for an empty range).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  /// Changing the range or the rounding re-clamps the value, notifying when it changed.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetRange(float min, float max);
  void SetWholeNumbers(bool whole);

  /// Binds `method` of `target`, called with the new value.
  void AddBinding(Ref<Node> target, std::string method) { onValueChanged.AddValueBinding(target, std::move(method)); }
  /// Binds `method` of `target`, called with a fixed argument.
  void AddBinding(Ref<Node> target, std::string method, MethodArg arg) {
    onValueChanged.AddBinding(target, std::move(method), std::move(arg));
  }

 private:
  void Set(float v, bool notify);
  float Clamped(float v) const;

  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
};

}  // namespace engine
