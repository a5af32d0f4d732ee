/*
 * Converts between entry vectors and list objects in the graph. Building adds the item array
 * first, because the list object holds a reference to it; reading checks each field in turn and
 * returns the first `_size` slots.
 */
#include "core/NrbfList.h"

#include <algorithm>
#include <bit>

namespace nrbf_list {

uint64_t Capacity(size_t count) {
  // Three entries give 4 and five give 8; the lower bound of 4 lifts one or two entries.
  return count == 0 ? 0 : std::max<uint64_t>(4, std::bit_ceil(static_cast<uint64_t>(count)));
}

std::string ClassName(std::string_view element) {
  return "System.Collections.Generic.List`1[[" + std::string(element) + "]]";
}

NrbfValue AddClassList(NrbfGraph& graph, std::optional<uint32_t>& layout, const std::string& elementClass,
                       const std::string& library, std::vector<NrbfValue> entries) {
  NrbfArrayObject items;
  const uint64_t capacity = Capacity(entries.size());
  items.lengths = {static_cast<int32_t>(capacity)};
  items.count = capacity;
  items.element = NrbfTypeInfo::Class(elementClass, library);
  // Taken before the move below empties `entries`.
  const auto count = static_cast<int32_t>(entries.size());
  // No positions are set, so the entries fill slots 0 to count - 1 and the spare capacity reads as
  // null.
  items.values = std::move(entries);
  // The cached index is valid for one graph and one element class; a cache used with another would
  // attach the wrong layout.
  if (!layout) {
    layout = graph.AddLayout({ClassName(elementClass + ", " + library), {}, true, true, {"_items", "_size", "_version"},
                              {NrbfTypeInfo::Class(elementClass + "[]", library),
                               NrbfTypeInfo::Primitive(NrbfPrimitive::Int32),
                               NrbfTypeInfo::Primitive(NrbfPrimitive::Int32)}});
  }
  NrbfValue array = graph.Add(std::move(items));
  // A list built by adding its entries one at a time has changed once per entry.
  return graph.Add(NrbfClassObject{*layout, {array, NrbfValue::Int32(count), NrbfValue::Int32(count)}});
}

Result<std::vector<NrbfValue>> Entries(const NrbfGraph& graph, const NrbfValue& value, std::string_view what) {
  using R = Result<std::vector<NrbfValue>>;
  const std::string name(what);
  const NrbfClassObject* list = graph.Class(value);
  if (!list) return R::Fail("member " + name + " is not a list");
  const std::optional<NrbfValue> size = graph.Member(*list, "_size");
  const std::optional<NrbfValue> itemsValue = graph.Member(*list, "_items");
  if (!size || !size->Is(NrbfPrimitive::Int32) || !itemsValue) return R::Fail("list " + name + " is not a generic list");
  if (size->AsInt32() < 0) return R::Fail("list " + name + " has a negative count");
  const auto count = static_cast<uint64_t>(size->AsInt32());
  const NrbfArrayObject* items = graph.Array(*itemsValue);
  if (!items) {
    // A missing array is accepted for an empty list alone.
    if (itemsValue->IsNull() && count == 0) return std::vector<NrbfValue>{};
    return R::Fail("list " + name + " has no item array");
  }
  // Past this check each index below `count` is a real slot of a one-dimensional array.
  if (items->lengths.size() != 1 || count > items->count) {
    return R::Fail("list " + name + " counts more entries than its array holds");
  }
  std::vector<NrbfValue> out;
  // Null slots are not stored, so a huge count over a mostly empty array reserves only what is there.
  out.reserve(std::min(static_cast<size_t>(count), items->values.size()));
  // Null slots come out as null values, so callers must expect them among the entries.
  for (uint64_t i = 0; i < count; ++i) out.push_back(items->At(i));
  return out;
}

}  // namespace nrbf_list
