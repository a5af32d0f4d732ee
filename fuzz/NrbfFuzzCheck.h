#pragma once
// The properties every input must keep, shared by the fuzz target and the corpus replay test:
// reading never crashes; whatever the reader accepts, the writer writes, the reader reads back,
// and a second write gives the same bytes; a record read from the input survives a save and load.
#include <cstdint>
#include <span>
#include <string>

#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"
#include "core/PlayerDataSerializeable.h"

/// Empty when every property holds, else what broke.
inline std::string CheckNrbfInput(std::span<const uint8_t> input) {
  Result<NrbfGraph> graph = NrbfReader::Read(input);
  if (!graph) return {};
  Result<std::vector<uint8_t>> once = NrbfWriter::Write(graph.Value());
  if (!once) return "the writer refused a graph the reader made: " + once.Error();
  Result<NrbfGraph> again = NrbfReader::Read(once.Value());
  if (!again) return "the reader refused the writer's output: " + again.Error();
  Result<std::vector<uint8_t>> twice = NrbfWriter::Write(again.Value());
  if (!twice || twice.Value() != once.Value()) return "writing the graph again gave other bytes";
  Result<PlayerDataSerializeable> record = PlayerDataSerializeable::FromNrbf(graph.Value());
  if (record) {
    // Compared as bytes: a NaN read from the input is never equal to itself as a value.
    const std::vector<uint8_t> saved = record->Serialize();
    Result<PlayerDataSerializeable> back = PlayerDataSerializeable::Deserialize(saved);
    if (!back || back->Serialize() != saved) return "the record changed through a save and load";
  }
  return {};
}
