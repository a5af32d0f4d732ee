#pragma once
// Values of the .NET Remoting Binary Format (the save file's format): the type enumerations of the
// format and one member or array slot value.
#include <bit>
#include <cstdint>
#include <string>

/// Record type codes as they stand in the stream.
enum class NrbfRecord : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

/// Primitive type codes as they stand in the stream (4 is unused by the format).
enum class NrbfPrimitive : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

/// True for the codes that may carry a value in a member or an array (not Null, String or 4).
inline bool NrbfIsValuePrimitive(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

/// Binary type codes of class members and array elements.
enum class NrbfBinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

/// Declared type of a class member or array element, with the format's additional information.
struct NrbfTypeInfo {
  NrbfBinaryType binaryType = NrbfBinaryType::Object;
  NrbfPrimitive primitive = NrbfPrimitive::Null;  ///< Primitive and PrimitiveArray only
  std::string className;                          ///< SystemClass and Class only
  std::string library;                            ///< Class only: name of the library holding the class

  static NrbfTypeInfo Primitive(NrbfPrimitive p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
  static NrbfTypeInfo PrimitiveArray(NrbfPrimitive p) { return {NrbfBinaryType::PrimitiveArray, p, {}, {}}; }
  static NrbfTypeInfo String() { return {NrbfBinaryType::String, NrbfPrimitive::Null, {}, {}}; }
  static NrbfTypeInfo Object() { return {NrbfBinaryType::Object, NrbfPrimitive::Null, {}, {}}; }
  static NrbfTypeInfo SystemClass(std::string name) {
    return {NrbfBinaryType::SystemClass, NrbfPrimitive::Null, std::move(name), {}};
  }
  static NrbfTypeInfo Class(std::string name, std::string library) {
    return {NrbfBinaryType::Class, NrbfPrimitive::Null, std::move(name), std::move(library)};
  }
  bool operator==(const NrbfTypeInfo&) const = default;
};

/// One slot value: null, a primitive, or an object of the graph (string, class or array) by index.
/// A Decimal primitive keeps its text form in a string object of the graph; `bits` is that index.
struct NrbfValue {
  enum class Kind : uint8_t { Null, Primitive, Object };

  Kind kind = Kind::Null;
  NrbfPrimitive primitive = NrbfPrimitive::Null;
  uint64_t bits = 0;  ///< primitive: the value's bits (signed values sign-extended); object: its index

  static NrbfValue Null() { return {}; }
  static NrbfValue Object(uint32_t index) { return {Kind::Object, NrbfPrimitive::Null, index}; }
  static NrbfValue Primitive(NrbfPrimitive p, uint64_t bits) { return {Kind::Primitive, p, bits}; }
  static NrbfValue Boolean(bool v) { return Primitive(NrbfPrimitive::Boolean, v ? 1 : 0); }
  static NrbfValue Int32(int32_t v) { return Primitive(NrbfPrimitive::Int32, static_cast<uint64_t>(int64_t{v})); }
  static NrbfValue Int64(int64_t v) { return Primitive(NrbfPrimitive::Int64, static_cast<uint64_t>(v)); }
  static NrbfValue Single(float v) { return Primitive(NrbfPrimitive::Single, std::bit_cast<uint32_t>(v)); }
  static NrbfValue Double(double v) { return Primitive(NrbfPrimitive::Double, std::bit_cast<uint64_t>(v)); }

  bool IsNull() const { return kind == Kind::Null; }
  bool IsObject() const { return kind == Kind::Object; }
  /// True when this is a primitive of type `p`.
  bool Is(NrbfPrimitive p) const { return kind == Kind::Primitive && primitive == p; }
  uint32_t ObjectIndex() const { return static_cast<uint32_t>(bits); }
  bool AsBoolean() const { return bits != 0; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  int64_t AsInt64() const { return static_cast<int64_t>(bits); }
  float AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }
  double AsDouble() const { return std::bit_cast<double>(bits); }
  bool operator==(const NrbfValue&) const = default;
};
