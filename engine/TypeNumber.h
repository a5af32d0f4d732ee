#pragma once
// Small numbers handed out per type, in the order types are first asked for: a table indexed by them
// finds what belongs to a type without comparing type names. Each family counts on its own.
#include <cstddef>

namespace engine::detail {

enum class TypeFamily { ComponentCast, System, Count };

/// The next number of `family`.
size_t NextTypeNumber(TypeFamily family);

template <TypeFamily Family, typename T>
size_t TypeNumber() {
  static const size_t number = NextTypeNumber(Family);
  return number;
}

}  // namespace engine::detail
