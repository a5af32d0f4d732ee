#pragma once
// Generic lists in an MS-NRBF object graph, as the runtime's List<T> lays them out: a system class
// "System.Collections.Generic.List`1[[<element type>]]" with `_items` (an array whose capacity is the
// one a list grown one entry at a time ends with), `_size` and `_version`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/NrbfGraph.h"
#include "core/Result.h"

namespace nrbf_list {

/// The capacity of a list grown one entry at a time: none while empty, then 4, doubling.
uint64_t Capacity(size_t count);
/// "System.Collections.Generic.List`1[[element]]".
std::string ClassName(std::string_view element);

/// Adds a list of class objects of `elementClass` from `library` holding `entries` (values referring to
/// class objects already in `graph`). `layout` caches the list's layout across calls.
NrbfValue AddClassList(NrbfGraph& graph, std::optional<uint32_t>& layout, const std::string& elementClass,
                       const std::string& library, std::vector<NrbfValue> entries);

/// The entries of the list `value` refers to, in order; an error text for anything that is not a
/// well-formed list (`what` names it in the text). A null value gives an error too.
Result<std::vector<NrbfValue>> Entries(const NrbfGraph& graph, const NrbfValue& value, std::string_view what);

}  // namespace nrbf_list
