// Writes the seed inputs of the save-file fuzz target into the folder given as the only argument:
// save files of a fresh and of a filled record, and one stream using every record and type the
// writer can produce. Run again only when the codec's output changes.
#include <cstdio>
#include <string>
#include <vector>

#include "core/NrbfWriter.h"
#include "core/PlayerDataSerializeable.h"

namespace {

// Succeeds only when every byte was written and the close worked too, since buffered data may fail
// to reach the disk as late as fclose. The close comes first in the return expression so that it
// also runs after a short write.
bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

PlayerDataSerializeable FilledRecord() {
  std::vector<DataContainer> guns;
  // Gun 0 gets the flags false and true, the other four true and false, so both flags occur with
  // both values.
  for (int i = 0; i < 5; ++i) guns.push_back({i, "Gun" + std::to_string(i), 50 * i, i > 0, i == 0});
  PlayerDataSerializeable r = PlayerDataSerializeable::FromDefaults(
      100, 100, 6, guns, {{0, "Top", 0, false, true}}, {{0, "Pants", 0, false, true}}, {{0, "Cap", 10, true, false}},
      {{1, 0, false}, {2, 500, true}});
  // These two fields are not among the arguments of FromDefaults, so they are set afterwards.
  r.BestTime = 12.5f;
  r.lastChestOpened = 1234567;
  return r;
}

// Every primitive type, every array shape, typed and untyped layouts, shared strings, boxed
// values and null runs of each length.
NrbfGraph KitchenSink() {
  NrbfGraph g;
  const NrbfPrimitive all[] = {NrbfPrimitive::Boolean, NrbfPrimitive::Byte,   NrbfPrimitive::Char,
                               NrbfPrimitive::Decimal, NrbfPrimitive::Double, NrbfPrimitive::Int16,
                               NrbfPrimitive::Int32,   NrbfPrimitive::Int64,  NrbfPrimitive::SByte,
                               NrbfPrimitive::Single,  NrbfPrimitive::TimeSpan, NrbfPrimitive::DateTime,
                               NrbfPrimitive::UInt16,  NrbfPrimitive::UInt32, NrbfPrimitive::UInt64};
  NrbfLayout prims{"Prims", "Seed", false, true, {}, {}};
  std::vector<NrbfValue> primValues;
  for (NrbfPrimitive p : all) {
    prims.memberNames.push_back("p" + std::to_string(static_cast<int>(p)));
    prims.memberTypes.push_back(NrbfTypeInfo::Primitive(p));
    // The Char value lies outside ASCII. Decimal gets a placeholder 0 here, because its value
    // refers to a string object that is added further down.
    const uint64_t bits = p == NrbfPrimitive::Char ? 0x20AC : p == NrbfPrimitive::Decimal ? 0 : 0x81;
    primValues.push_back(NrbfValue::Primitive(p, bits));
  }
  NrbfLayout root{"Root", "Seed", false, true,
                  {"prims", "text", "again", "boxed", "grid", "jagged", "offset", "strings", "untyped"},
                  {NrbfTypeInfo::Class("Prims", "Seed"), NrbfTypeInfo::String(), NrbfTypeInfo::String(),
                   NrbfTypeInfo::Object(), NrbfTypeInfo::Object(), NrbfTypeInfo::Object(), NrbfTypeInfo::Object(),
                   {NrbfBinaryType::StringArray, NrbfPrimitive::Null, {}, {}}, NrbfTypeInfo::Object()}};
  // The layouts are moved into the graph, so from here on they are reached only by the returned
  // indices.
  const uint32_t rootLayout = g.AddLayout(std::move(root));
  const uint32_t primLayout = g.AddLayout(std::move(prims));
  const uint32_t untypedLayout = g.AddLayout({"System.Untyped", "", true, false, {"a", "b"}, {}});
  // The root object is added without members to fix its index; they are filled in at the end, once
  // the objects they refer to exist.
  g.root = g.Add(NrbfClassObject{rootLayout, {}}).ObjectIndex();
  const NrbfValue decimalText = g.AddString("12.5");
  // Index 3 is the place of Decimal in `all`, so the two must change together. The value holds the
  // index of the string object "12.5", and it must be set before primValues is copied into the
  // object on the next line.
  primValues[3] = NrbfValue::Primitive(NrbfPrimitive::Decimal, decimalText.ObjectIndex());
  const NrbfValue primObject = g.Add(NrbfClassObject{primLayout, primValues});
  const NrbfValue text = g.AddString("shared");

  NrbfArrayObject grid{NrbfArrayShape::Rectangular, NrbfTypeInfo::Primitive(NrbfPrimitive::Int16), {2, 2}, {}, 4, {}, {}};
  for (int i = 0; i < 4; ++i) grid.values.push_back(NrbfValue::Primitive(NrbfPrimitive::Int16, static_cast<uint64_t>(i)));
  NrbfArrayObject inner{NrbfArrayShape::Single, NrbfTypeInfo::Primitive(NrbfPrimitive::Byte), {2}, {}, 2,
                        {NrbfValue::Primitive(NrbfPrimitive::Byte, 1), NrbfValue::Primitive(NrbfPrimitive::Byte, 2)}, {}};
  const NrbfValue innerValue = g.Add(std::move(inner));
  NrbfArrayObject jagged{NrbfArrayShape::Jagged, NrbfTypeInfo::PrimitiveArray(NrbfPrimitive::Byte), {3}, {}, 3, {}, {}};
  jagged.Append(0, innerValue);
  // The same inner array sits at positions 0 and 2, so one object is referred to twice, with a
  // null between.
  jagged.Append(2, innerValue);
  NrbfArrayObject offset{NrbfArrayShape::SingleOffset, NrbfTypeInfo::Class("Prims", "Seed"), {2}, {7}, 2, {}, {}};
  // Append takes a position counted from 0, not from the lower bound 7; position 0 stays null.
  offset.Append(1, primObject);
  NrbfArrayObject strings{NrbfArrayShape::Single, NrbfTypeInfo::String(), {400}, {}, 400, {}, {}};
  strings.Append(0, text);
  strings.Append(2, g.AddString("x"));
  // Filling positions 0, 2 and 300 of 400 leaves null runs of 1, 297 (3 to 299) and 99 (301 to
  // 399). The format has separate records for a single null, for a run whose count fits in one
  // byte and for a longer run, so each one is needed.
  strings.Append(300, text);
  const NrbfValue untyped = g.Add(NrbfClassObject{untypedLayout, {NrbfValue::Double(2.5), NrbfValue::Null()}});
  // The values follow the order of the root layout's member names, and `text` appears twice to
  // give a shared reference. The right side is evaluated before the left, so the Add calls are
  // done before the reference into g.objects is taken; a reference taken earlier could dangle when
  // the list grows.
  std::get<NrbfClassObject>(g.objects[g.root]).members = {
      primObject, text, text, NrbfValue::Int64(-9), g.Add(std::move(grid)), g.Add(std::move(jagged)),
      g.Add(std::move(offset)), g.Add(std::move(strings)), untyped};
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_nrbf_corpus FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The graph is encoded before a file is opened, so a refused graph writes nothing.
  auto sink = NrbfWriter::Write(KitchenSink());
  if (!sink) {
    std::fprintf(stderr, "make_nrbf_corpus: %s\n", sink.Error().c_str());
    return 1;
  }
  // The first failed save stops the chain, and files already written stay. The folder must exist,
  // since fopen does not create it.
  const bool ok = Save(folder + "/fresh_record.bin", PlayerDataSerializeable().Serialize()) &&
                  Save(folder + "/filled_record.bin", FilledRecord().Serialize()) &&
                  Save(folder + "/every_type.bin", sink.Value());
  if (!ok) {
    std::fprintf(stderr, "make_nrbf_corpus: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
