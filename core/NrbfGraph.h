#pragma once
// A whole object graph of one .NET Remoting Binary Format stream: class layouts, objects (strings,
// class instances, arrays) and the root. Objects refer to each other by index, so shared objects
// and cycles are plain data here; whoever walks the graph decides how deep to go.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/NrbfValue.h"

/// A class's name, library and members; several objects may share one layout.
struct NrbfLayout {
  std::string name;
  std::string library;  ///< empty for system classes (the core library)
  bool system = false;  ///< the class lives in the core library
  bool typed = true;    ///< the stream carries the member types (the "...AndTypes" records)
  std::vector<std::string> memberNames;
  std::vector<NrbfTypeInfo> memberTypes;  ///< one per member when `typed`, else empty
};

/// An instance of a class: its layout and one value per member, in the layout's order.
struct NrbfClassObject {
  uint32_t layout = 0;
  std::vector<NrbfValue> members;
};

/// Array shapes as they stand in the stream.
enum class NrbfArrayShape : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

/// An array. Elements are kept sparse (null slots are not stored) because a few bytes of the stream
/// can declare millions of nulls; arrays of primitives are dense.
struct NrbfArrayObject {
  NrbfArrayShape shape = NrbfArrayShape::Single;
  NrbfTypeInfo element;
  std::vector<int32_t> lengths{0};
  std::vector<int32_t> lowerBounds;  ///< only for the Offset shapes, one per dimension
  uint64_t count = 0;                ///< total slot count (product of the lengths)
  std::vector<NrbfValue> values;     ///< stored values, in slot order
  std::vector<uint64_t> positions;   ///< slot of each stored value; empty while values fill slots 0..n-1

  /// The value in slot `index` (null when none is stored there).
  NrbfValue At(uint64_t index) const;
  /// Stores `value` in slot `index`; slots must be appended in ascending order.
  void Append(uint64_t index, NrbfValue value);
};

/// A string object.
struct NrbfStringObject {
  std::string text;  ///< well-formed UTF-8: each ill-formed sequence of the stream reads as U+FFFD
};

using NrbfObject = std::variant<NrbfStringObject, NrbfClassObject, NrbfArrayObject>;

class NrbfGraph {
 public:
  std::vector<NrbfLayout> layouts;
  std::vector<NrbfObject> objects;
  uint32_t root = 0;  ///< index of the root object

  /// Adds a layout; returns its index.
  uint32_t AddLayout(NrbfLayout layout);
  /// Adds an object; returns a value referring to it.
  NrbfValue Add(NrbfObject object);
  NrbfValue AddString(std::string text) { return Add(NrbfStringObject{std::move(text)}); }

  /// The string, class or array that `value` refers to; null when it is not an object of that kind.
  const NrbfStringObject* String(const NrbfValue& value) const;
  const NrbfClassObject* Class(const NrbfValue& value) const;
  const NrbfArrayObject* Array(const NrbfValue& value) const;
  const NrbfLayout& LayoutOf(const NrbfClassObject& object) const { return layouts[object.layout]; }
  /// The value of the member called `name`; none when the class has no such member.
  std::optional<NrbfValue> Member(const NrbfClassObject& object, std::string_view name) const;
  /// The member's declared type; none when untyped or absent.
  const NrbfTypeInfo* MemberType(const NrbfClassObject& object, std::string_view name) const;
};
