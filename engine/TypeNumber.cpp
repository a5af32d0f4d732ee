/*
 * Hands out numbers from 0 with one atomic counter per family, so racing callers never share one.
 */
#include "engine/TypeNumber.h"

#include <atomic>

namespace engine::detail {

size_t NextTypeNumber(TypeFamily family) {
  static std::atomic<size_t> next[static_cast<size_t>(TypeFamily::Count)];
  return next[static_cast<size_t>(family)]++;
}

}  // namespace engine::detail
