#pragma once
// Writer of the .NET Remoting Binary Format (MS-NRBF). Writes the objects reachable from the graph's
// root the way the format's reference writer lays them out: the root first, then every referenced
// class or array object in the order it was first referenced; strings inline where first used;
// one full class record per layout and short records reusing it after that; a library record just
// before the first record that names the library; nulls in arrays as runs.
#include <cstdint>
#include <vector>

#include "core/NrbfGraph.h"
#include "core/Result.h"

class NrbfWriter {
 public:
  /// Encodes the graph. Fails only when values contradict their declared types or the graph's
  /// indices are out of range (a caller's mistake, never a property of stored data).
  static Result<std::vector<uint8_t>> Write(const NrbfGraph& graph);
};
