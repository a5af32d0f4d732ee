#pragma once
// Reader of the .NET Remoting Binary Format (MS-NRBF). Accepts every record order the format allows
// (objects referenced before they appear, shared class layouts, nested or top-level objects, runs
// of nulls) and bounds every count and length by the bytes actually present, so that a damaged or
// hostile stream yields an error instead of a crash, a hang or a large allocation.
#include <cstdint>
#include <span>

#include "core/NrbfGraph.h"
#include "core/Result.h"

class NrbfReader {
 public:
  /// Parses one stream from its header to its end record (bytes after the end record are ignored).
  /// Remote method call and return records are refused with an error.
  static Result<NrbfGraph> Read(std::span<const uint8_t> bytes);
};
