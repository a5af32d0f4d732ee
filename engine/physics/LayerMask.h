#pragma once
// Layer masks: bit n set means layer n (0-31) takes part.
#include <cstdint>
#include <initializer_list>

namespace engine {

struct LayerMask {
  /// Every layer.
  static constexpr uint32_t All = 0xFFFFFFFFu;
  /// No layer.
  static constexpr uint32_t None = 0u;
  /// The mask of one layer (0-31); other values give an empty mask.
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
  /// The mask of several layers: LayerMask::Of({15, 13}).
  static constexpr uint32_t Of(std::initializer_list<int> layers) {
    uint32_t mask = 0;
    for (int l : layers) mask |= Bit(l);
    return mask;
  }
  /// True when `layer` is in `mask`.
  static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace engine
