#include <gtest/gtest.h>

#include <string>

#include "core/NrbfReader.h"
#include "tests/core/NrbfBytes.h"

namespace {

NrbfGraph MustRead(const std::vector<uint8_t>& bytes) {
  auto g = NrbfReader::Read(bytes);
  EXPECT_TRUE(g.Ok()) << g.Error();
  return g.Ok() ? g.Value() : NrbfGraph{};
}

// "Pair" {n: int, next: Pair}: the non-root object comes first, points forward at the root (a
// cycle), and the root reuses its layout through ClassWithId.
TEST(NrbfReader, ResolvesForwardReferencesCyclesAndSharedLayouts) {
  NrbfBytes b;
  b.Header(1).Library(7, "Lib");
  b.U8({0x05}).I32(2).Str("Pair").I32(2).Str("n").Str("next").U8({0x00, 0x04}).U8({0x08}).Str("Pair").I32(7).I32(7);
  b.I32(20).U8({0x09}).I32(1);
  b.U8({0x01}).I32(1).I32(2).I32(10).U8({0x09}).I32(2);
  b.End();
  NrbfGraph g = MustRead(b.data);
  const NrbfClassObject* root = g.Class(NrbfValue::Object(g.root));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(g.LayoutOf(*root).name, "Pair");
  EXPECT_EQ(g.LayoutOf(*root).library, "Lib");
  EXPECT_EQ(g.Member(*root, "n")->AsInt32(), 10);
  const NrbfClassObject* other = g.Class(*g.Member(*root, "next"));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(g.Member(*other, "n")->AsInt32(), 20);
  EXPECT_EQ(g.Member(*other, "next")->ObjectIndex(), g.root);
}

// Untyped class records carry boxed primitives; objects may also sit inline in a member, with a
// library record between member values and the library named before it is defined.
TEST(NrbfReader, ReadsUntypedMembersInlineObjectsAndLateLibraries) {
  NrbfBytes b;
  b.Header(1);
  b.U8({0x03}).I32(1).Str("Outer").I32(3).Str("a").Str("inner").Str("s").I32(5);
  b.U8({0x08, 0x0B}).I32(0x3FC00000);  // a: Single 1.5
  b.Library(5, "Late");
  b.U8({0x02}).I32(2).Str("System.Inner").I32(1).Str("flag").U8({0x08, 0x01, 0x01});  // inner: {flag: true}
  b.U8({0x06}).I32(3).Str("text");
  b.End();
  NrbfGraph g = MustRead(b.data);
  const NrbfClassObject* root = g.Class(NrbfValue::Object(g.root));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(g.LayoutOf(*root).library, "Late");
  EXPECT_FALSE(g.LayoutOf(*root).typed);
  EXPECT_EQ(g.Member(*root, "a")->AsSingle(), 1.5f);
  const NrbfClassObject* inner = g.Class(*g.Member(*root, "inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(g.LayoutOf(*inner).system);
  EXPECT_TRUE(g.Member(*inner, "flag")->AsBoolean());
  EXPECT_EQ(g.String(*g.Member(*root, "s"))->text, "text");
}

// Arrays of every shape: a list-like object with capacity above its count and null runs, a
// rectangular primitive array, a jagged array and an array with lower bounds.
TEST(NrbfReader, ReadsEveryArrayShapeAndNullRuns) {
  NrbfBytes b;
  b.Header(1).Library(2, "L");
  b.U8({0x05}).I32(1).Str("Root").I32(4).Str("objs").Str("grid").Str("jag").Str("off");
  b.U8({0x05, 0x02, 0x02, 0x02}).I32(2);
  b.U8({0x09}).I32(3).U8({0x09}).I32(4).U8({0x09}).I32(5).U8({0x09}).I32(6);
  // objs: object[600] = {"a", 299 nulls, "a" again by reference, 298 nulls, 1 null}
  b.U8({0x10}).I32(3).I32(600).U8({0x06}).I32(9).Str("a").U8({0x0E}).I32(299).U8({0x09}).I32(9);
  b.U8({0x0D, 0xFF}).U8({0x0D, 43}).U8({0x0A});
  // grid: int16[2,3] rectangular
  b.U8({0x07}).I32(4).U8({0x02}).I32(2).I32(2).I32(3).U8({0x00, 0x07});
  for (int i = 0; i < 6; ++i) b.U8({static_cast<uint8_t>(i), 0x80});
  // jag: int[][] with one int[2] and one null
  b.U8({0x07}).I32(5).U8({0x01}).I32(1).I32(2).U8({0x07, 0x08}).U8({0x09}).I32(8).U8({0x0A});
  b.U8({0x0F}).I32(8).I32(2).U8({0x08}).I32(-3).I32(4);
  // off: char[1] starting at index 5, holding a two-byte UTF-8 character
  b.U8({0x07}).I32(6).U8({0x03}).I32(1).I32(1).I32(5).U8({0x00, 0x03}).U8({0xC3, 0xA9});
  b.End();
  NrbfGraph g = MustRead(b.data);
  const NrbfClassObject& root = *g.Class(NrbfValue::Object(g.root));
  const NrbfArrayObject* objs = g.Array(*g.Member(root, "objs"));
  ASSERT_NE(objs, nullptr);
  EXPECT_EQ(objs->count, 600u);
  EXPECT_EQ(g.String(objs->At(0))->text, "a");
  EXPECT_TRUE(objs->At(1).IsNull());
  EXPECT_EQ(objs->At(300).ObjectIndex(), objs->At(0).ObjectIndex());
  EXPECT_TRUE(objs->At(599).IsNull());
  const NrbfArrayObject* grid = g.Array(*g.Member(root, "grid"));
  ASSERT_EQ(grid->lengths, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(static_cast<int16_t>(grid->At(5).bits), static_cast<int16_t>(0x8005));
  const NrbfArrayObject* jag = g.Array(*g.Member(root, "jag"));
  EXPECT_EQ(g.Array(jag->At(0))->At(0).AsInt32(), -3);
  EXPECT_TRUE(jag->At(1).IsNull());
  const NrbfArrayObject* off = g.Array(*g.Member(root, "off"));
  EXPECT_EQ(off->lowerBounds, (std::vector<int32_t>{5}));
  EXPECT_EQ(off->At(0).bits, 0xE9u);
}

NrbfBytes OneIntClass(int32_t id = 1) {
  NrbfBytes b;
  b.Header(1).Library(2, "L");
  b.U8({0x05}).I32(id).Str("C").I32(1).Str("v").U8({0x00, 0x08}).I32(2).I32(42);
  return b;
}

// Text that is not well-formed UTF-8 reads with one U+FFFD for each ill-formed sequence (the longest
// valid beginning of one), so the rest of the text and of the file is kept.
TEST(NrbfReader, ReadsEachIllFormedUtf8SequenceAsOneReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string stored, read;
  };
  const Case cases[] = {
      {"well formed, up to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"a stray byte", "Ri\xFFle", "Ri" + r + "le"},
      {"a lone continuation byte", "\x80x", r + "x"},
      {"a sequence cut short by text", "\xE2\x82x", r + "x"},
      {"a sequence cut short by the end", "ab\xF0\x9F\x98", "ab" + r},
      {"an overlong form", "\xC0\xAF", r + r},
      {"an encoded surrogate", "\xED\xA0\x80", r + r + r},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
  };
  for (const Case& c : cases) {
    NrbfBytes b;
    b.Header(1).Library(2, "L");
    b.U8({0x05}).I32(1).Str("C").I32(1).Str("s").U8({0x01}).I32(2);
    b.U8({0x06}).I32(3).Str(c.stored).End();
    NrbfGraph g = MustRead(b.data);
    const NrbfClassObject* root = g.Class(NrbfValue::Object(g.root));
    ASSERT_NE(root, nullptr) << c.what;
    ASSERT_NE(g.String(*g.Member(*root, "s")), nullptr) << c.what;
    EXPECT_EQ(g.String(*g.Member(*root, "s"))->text, c.read) << c.what;
  }
}

TEST(NrbfReader, RejectsDamagedStreamsWithAReason) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto with = [](NrbfBytes b, std::initializer_list<uint8_t> tail) { return b.U8(tail).data; };
  NrbfBytes missingRef;
  missingRef.Header(1).U8({0x10}).I32(1).I32(1).U8({0x09}).I32(99).End();
  NrbfBytes dupId = OneIntClass();
  dupId.U8({0x06}).I32(1).Str("x").End();
  NrbfBytes runTooLong;
  runTooLong.Header(1).U8({0x10}).I32(1).I32(3).U8({0x0D, 0x04}).End();
  NrbfBytes hugeArray;
  hugeArray.Header(1).U8({0x0F}).I32(1).I32(0x7FFFFFFF).U8({0x08}).End();
  NrbfBytes hugeMembers;
  hugeMembers.Header(1).U8({0x04}).I32(1).Str("C").I32(0x7FFFFFFF).End();
  NrbfBytes layoutAhead;
  layoutAhead.Header(1).U8({0x01}).I32(1).I32(5).End();
  NrbfBytes wrongVersion;
  wrongVersion.U8({0x00}).I32(1).I32(-1).I32(2).I32(0).End();
  NrbfBytes valueAtTop;
  valueAtTop.Header(1).U8({0x0A}).End();
  NrbfBytes longLength;
  longLength.Header(1).U8({0x06}).I32(1).U8({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).End();
  const Case cases[] = {
      {"empty", {}},
      {"no end record", OneIntClass().data},
      {"missing root", with(OneIntClass(3), {0x0B})},
      {"reference to a missing object", missingRef.data},
      {"duplicate id", dupId.data},
      {"null run past the array", runTooLong.data},
      {"array longer than the input", hugeArray.data},
      {"member count larger than the input", hugeMembers.data},
      {"layout used before it is defined", layoutAhead.data},
      {"other format version", wrongVersion.data},
      {"value outside an object", valueAtTop.data},
      {"string length above 2^31", longLength.data},
      {"method call", with(OneIntClass(), {0x15})},
      {"unknown record type", with(OneIntClass(), {0x13})},
      {"second header", with(OneIntClass(), {0x00})},
  };
  for (const Case& c : cases) {
    auto g = NrbfReader::Read(c.bytes);
    EXPECT_FALSE(g.Ok()) << c.what;
    EXPECT_FALSE(g.Error().empty()) << c.what;
  }
}

// Two hundred thousand nested inline objects must not exhaust the stack; nothing here recurses.
TEST(NrbfReader, ReadsDeepNestingWithoutRecursion) {
  NrbfBytes b;
  b.Header(1);
  const int depth = 200'000;
  b.U8({0x02}).I32(1).Str("N").I32(1).Str("c");
  for (int i = 2; i <= depth; ++i) b.U8({0x01}).I32(i).I32(1);
  b.U8({0x0A}).End();
  EXPECT_TRUE(NrbfReader::Read(b.data).Ok());
  b.data.pop_back();  // the end record
  b.data.pop_back();  // the innermost member
  EXPECT_FALSE(NrbfReader::Read(b.data).Ok());
}

// Short null runs that stand for many members across many objects of one wide layout would need
// memory far beyond the input; they are refused past a budget tied to the input size.
TEST(NrbfReader, BoundsMemberNullRunsByTheInputSize) {
  NrbfBytes b;
  b.Header(1);
  b.U8({0x10}).I32(1).I32(2000);
  b.U8({0x02}).I32(2).Str("Wide").I32(60000);
  for (int i = 0; i < 60000; ++i) b.Str("m");
  b.U8({0x0E}).I32(60000);
  for (int i = 3; i <= 2001; ++i) b.U8({0x01}).I32(i).I32(2).U8({0x0E}).I32(60000);
  b.End();
  auto g = NrbfReader::Read(b.data);
  EXPECT_FALSE(g.Ok());
}

}  // namespace
