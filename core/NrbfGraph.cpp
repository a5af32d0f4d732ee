/*
 * Stores layouts and objects in growing vectors and hands out indices, which stay valid as the
 * graph grows, while pointers from the lookups may not survive a later Add. Arrays start dense and
 * switch to slot-indexed storage at their first gap.
 */
#include "core/NrbfGraph.h"

#include <algorithm>
#include <cassert>

NrbfValue NrbfArrayObject::At(uint64_t index) const {
  if (positions.empty()) return index < values.size() ? values[index] : NrbfValue::Null();
  // The slots ascend, so a binary search works: with positions {0, 5}, slot 5 gives values[1] and
  // slot 3 reads as null.
  auto it = std::lower_bound(positions.begin(), positions.end(), index);
  if (it == positions.end() || *it != index) return NrbfValue::Null();
  return values[static_cast<size_t>(it - positions.begin())];
}

void NrbfArrayObject::Append(uint64_t index, NrbfValue value) {
  if (positions.empty()) {
    if (index == values.size()) {
      values.push_back(value);
      return;
    }
    // The first gap: from here on every stored value carries its slot.
    positions.reserve(values.size() + 1);
    // Two dense values followed by slot 5 give positions {0, 1} here and {0, 1, 5} below.
    for (uint64_t i = 0; i < values.size(); ++i) positions.push_back(i);
  }
  // Positions is still empty here when the array's very first value skips slot 0.
  assert(positions.empty() || positions.back() < index);
  positions.push_back(index);
  values.push_back(value);
}

uint32_t NrbfGraph::AddLayout(NrbfLayout layout) {
  layouts.push_back(std::move(layout));
  return static_cast<uint32_t>(layouts.size() - 1);
}

NrbfValue NrbfGraph::Add(NrbfObject object) {
  objects.push_back(std::move(object));
  return NrbfValue::Object(static_cast<uint32_t>(objects.size() - 1));
}

namespace {
template <typename T>
const T* ObjectAs(const std::vector<NrbfObject>& objects, const NrbfValue& value) {
  // A null result covers non-objects, indices beyond the graph and objects of another kind.
  if (!value.IsObject() || value.ObjectIndex() >= objects.size()) return nullptr;
  return std::get_if<T>(&objects[value.ObjectIndex()]);
}
}  // namespace

const NrbfStringObject* NrbfGraph::String(const NrbfValue& value) const {
  return ObjectAs<NrbfStringObject>(objects, value);
}
const NrbfClassObject* NrbfGraph::Class(const NrbfValue& value) const {
  return ObjectAs<NrbfClassObject>(objects, value);
}
const NrbfArrayObject* NrbfGraph::Array(const NrbfValue& value) const {
  return ObjectAs<NrbfArrayObject>(objects, value);
}

std::optional<NrbfValue> NrbfGraph::Member(const NrbfClassObject& object, std::string_view name) const {
  const NrbfLayout& layout = LayoutOf(object);
  // The second bound matters for an instance holding fewer values than its layout names.
  for (size_t i = 0; i < layout.memberNames.size() && i < object.members.size(); ++i) {
    if (layout.memberNames[i] == name) return object.members[i];
  }
  return std::nullopt;
}

const NrbfTypeInfo* NrbfGraph::MemberType(const NrbfClassObject& object, std::string_view name) const {
  const NrbfLayout& layout = LayoutOf(object);
  // An untyped layout has no member types, so the loop ends at once and the result is null.
  for (size_t i = 0; i < layout.memberNames.size() && i < layout.memberTypes.size(); ++i) {
    if (layout.memberNames[i] == name) return &layout.memberTypes[i];
  }
  return nullptr;
}
