#pragma once
// Asks the processor to fetch memory that a walk over scattered records will read shortly. A hint
// only: it never faults, so a stale address just wastes the fetch.
#include <cstddef>
#include <cstdint>

namespace engine {

/// Fetches the cache lines covering `bytes` from `p`.
inline void PrefetchSpan(const void* p, size_t bytes) {
  constexpr uintptr_t kLine = 64;
  uintptr_t at = reinterpret_cast<uintptr_t>(p) & ~(kLine - 1), end = reinterpret_cast<uintptr_t>(p) + bytes;
  for (; at < end; at += kLine) __builtin_prefetch(reinterpret_cast<const void*>(at));
}

}  // namespace engine
