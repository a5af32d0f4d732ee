/*
 * Checks NrbfWriter by building small graphs in code, writing them and comparing the result byte
 * for byte with a stream put together through NrbfBytes. The output is not read back, so a mistake
 * shared by reader and writer cannot hide here. The comparing tests add the root first with no
 * members and fill it in once the objects it points at have an index. The last test expects graphs
 * whose members do not fit their layout to be refused.
 */
#include <gtest/gtest.h>

#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"
#include "tests/core/NrbfBytes.h"

namespace {

// A failed write is recorded as a test failure and gives an empty vector, so Value() is not called
// on an error and the caller's comparison still runs.
std::vector<uint8_t> MustWrite(const NrbfGraph& g) {
  auto bytes = NrbfWriter::Write(g);
  EXPECT_TRUE(bytes.Ok()) << bytes.Error();
  return bytes.Ok() ? bytes.Value() : std::vector<uint8_t>{};
}

// Two objects of one class in a user library: the second reuses the first's layout, the string is
// written inline, the reference to the second object is resolved after the root.
TEST(NrbfWriter, WritesClassesWithLayoutReuseStringsAndReferencesAsTheFormatLaysThemOut) {
  NrbfGraph g;
  const uint32_t pair = g.AddLayout({"Pair", "Lib", false, true, {"n", "name", "next"},
                                     {NrbfTypeInfo::Primitive(NrbfPrimitive::Int32), NrbfTypeInfo::String(),
                                      NrbfTypeInfo::Class("Pair", "Lib")}});
  g.root = g.Add(NrbfClassObject{pair, {}}).ObjectIndex();
  NrbfValue second = g.Add(NrbfClassObject{pair, {NrbfValue::Int32(-1), NrbfValue::Null(), NrbfValue::Null()}});
  std::get<NrbfClassObject>(g.objects[g.root]).members = {NrbfValue::Int32(7), g.AddString("hi"), second};

  NrbfBytes expected;
  // Ids follow the order in which the writer meets things, and libraries share the count with
  // objects: root 1, library 2, string 3, second object 4, although the second object joined the
  // graph before the string.
  expected.Header(1).Library(2, "Lib");
  expected.U8({0x05}).I32(1).Str("Pair").I32(3).Str("n").Str("name").Str("next");
  expected.U8({0x00, 0x01, 0x04}).U8({0x08}).Str("Pair").I32(2).I32(2);
  expected.I32(7).U8({0x06}).I32(3).Str("hi").U8({0x09}).I32(4);
  // The record names its own id 4 and then id 1, the object whose layout it reuses. Nulls in class
  // members stay one byte each; only arrays join them into runs.
  expected.U8({0x01}).I32(4).I32(1).I32(-1).U8({0x0A, 0x0A});
  expected.End();
  EXPECT_EQ(MustWrite(g), expected.data);
}

// Arrays: primitives raw in ArraySinglePrimitive; object arrays with single nulls, short runs
// (ObjectNullMultiple256), long runs (ObjectNullMultiple) and boxed primitives (MemberPrimitiveTyped).
TEST(NrbfWriter, WritesArraysWithNullRunsOfEachLength) {
  NrbfGraph g;
  const uint32_t box = g.AddLayout({"Box", "L", false, true, {"ints", "objs", "many"},
                                    {NrbfTypeInfo::PrimitiveArray(NrbfPrimitive::Int32),
                                     {NrbfBinaryType::ObjectArray, NrbfPrimitive::Null, {}, {}},
                                     {NrbfBinaryType::ObjectArray, NrbfPrimitive::Null, {}, {}}}});
  g.root = g.Add(NrbfClassObject{box, {}}).ObjectIndex();
  NrbfArrayObject ints{NrbfArrayShape::Single, NrbfTypeInfo::Primitive(NrbfPrimitive::Int32), {3}, {}, 3,
                       {NrbfValue::Int32(1), NrbfValue::Int32(2), NrbfValue::Int32(3)}, {}};
  NrbfArrayObject objs{NrbfArrayShape::Single, NrbfTypeInfo::Object(), {6}, {}, 6, {}, {}};
  // Append takes the target index, and the slots skipped over read as null: here 1 to 3, and 5
  // after the last entry.
  objs.Append(0, g.AddString("x"));
  objs.Append(4, NrbfValue::Int32(5));
  NrbfArrayObject many{NrbfArrayShape::Single, NrbfTypeInfo::Object(), {300}, {}, 300, {}, {}};
  NrbfValue a = g.Add(std::move(ints)), b = g.Add(std::move(objs)), c = g.Add(std::move(many));
  std::get<NrbfClassObject>(g.objects[g.root]).members = {a, b, c};

  NrbfBytes expected;
  expected.Header(1).Library(2, "L");
  expected.U8({0x05}).I32(1).Str("Box").I32(3).Str("ints").Str("objs").Str("many");
  expected.U8({0x07, 0x05, 0x05}).U8({0x08}).I32(2);
  expected.U8({0x09}).I32(3).U8({0x09}).I32(4).U8({0x09}).I32(5);
  expected.U8({0x0F}).I32(3).I32(3).U8({0x08}).I32(1).I32(2).I32(3);
  // Index 0 is the inline string with id 6, indexes 1 to 3 become a short run of three, index 4 is
  // the boxed 5, and index 5 is a single null.
  expected.U8({0x10}).I32(4).I32(6).U8({0x06}).I32(6).Str("x").U8({0x0D, 0x03}).U8({0x08, 0x08}).I32(5).U8({0x0A});
  // A count of 300 does not fit the one-byte run record, so the four-byte form is used.
  expected.U8({0x10}).I32(5).I32(300).U8({0x0E}).I32(300);
  expected.End();
  EXPECT_EQ(MustWrite(g), expected.data);
}

// A typed-array of user classes is a BinaryArray naming the element class and its library; a
// system class (no library) is written without a library record.
TEST(NrbfWriter, WritesClassArraysAsBinaryArraysAndSystemClassesWithoutLibrary) {
  NrbfGraph g;
  const uint32_t list = g.AddLayout({"Sys.List", "", true, true, {"_items", "_size"},
                                     {NrbfTypeInfo::Class("E[]", "Lib"), NrbfTypeInfo::Primitive(NrbfPrimitive::Int32)}});
  const uint32_t e = g.AddLayout({"E", "Lib", false, true, {"v"}, {NrbfTypeInfo::Primitive(NrbfPrimitive::Boolean)}});
  g.root = g.Add(NrbfClassObject{list, {}}).ObjectIndex();
  NrbfArrayObject items{NrbfArrayShape::Single, NrbfTypeInfo::Class("E", "Lib"), {4}, {}, 4, {}, {}};
  items.Append(0, g.Add(NrbfClassObject{e, {NrbfValue::Boolean(true)}}));
  NrbfValue arr = g.Add(std::move(items));
  std::get<NrbfClassObject>(g.objects[g.root]).members = {arr, NrbfValue::Int32(1)};

  NrbfBytes expected;
  // The root is a system class, yet a library record comes first, because the type of its _items
  // member names a class from "Lib".
  expected.Header(1).Library(2, "Lib");
  expected.U8({0x04}).I32(1).Str("Sys.List").I32(2).Str("_items").Str("_size");
  expected.U8({0x04, 0x00}).Str("E[]").I32(2).U8({0x08});
  expected.U8({0x09}).I32(3).I32(1);
  expected.U8({0x07}).I32(3).U8({0x00}).I32(1).I32(4).U8({0x04}).Str("E").I32(2);
  expected.U8({0x09}).I32(4).U8({0x0D, 0x03});
  expected.U8({0x05}).I32(4).Str("E").I32(1).Str("v").U8({0x00, 0x01}).I32(2).U8({0x01});
  expected.End();
  EXPECT_EQ(MustWrite(g), expected.data);
}

// Raw member values carry no type of their own, so a reader learns their width from the layout. A
// one-byte Boolean in a four-byte Int32 slot, or a missing member, would shift whatever follows.
TEST(NrbfWriter, RefusesValuesThatContradictTheirLayout) {
  NrbfGraph g;
  const uint32_t l = g.AddLayout({"C", "L", false, true, {"n"}, {NrbfTypeInfo::Primitive(NrbfPrimitive::Int32)}});
  g.root = g.Add(NrbfClassObject{l, {NrbfValue::Boolean(true)}}).ObjectIndex();
  EXPECT_FALSE(NrbfWriter::Write(g).Ok());
  std::get<NrbfClassObject>(g.objects[g.root]).members.clear();
  EXPECT_FALSE(NrbfWriter::Write(g).Ok());
}

}  // namespace
