/*
 * Holds a colour as four floats, with named constants, conversion from bytes, blending and a
 * tolerant comparison. Components outside 0..1 are neither rejected nor clamped. Alpha is blended
 * like the other channels, so a Lerp towards Clear darkens the colour as well as fading it.
 */
#pragma once
// RGBA colour with components in 0..1 (the interface, materials and colour tweens share it).
#include <algorithm>
#include <cmath>
#include <ostream>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  // Equals FromBytes(255, 235, 4).
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  /// From 0..255 components.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }

  /// Component-wise interpolation with t clamped to 0..1.
  static Color Lerp(const Color& x, const Color& y, float t) {
    // Without the clamp, a t of 1.5 would overshoot y by half the distance.
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  friend bool operator==(const Color& x, const Color& y) {
    // The tolerance absorbs float rounding yet stays far below one byte step (1/255, about 0.004).
    // A NaN component makes colours unequal, even to themselves.
    auto near = [](float p, float q) { return std::fabs(p - q) < 1e-5f; };
    return near(x.r, y.r) && near(x.g, y.g) && near(x.b, y.b) && near(x.a, y.a);
  }
  friend std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
  }
};

}  // namespace engine
