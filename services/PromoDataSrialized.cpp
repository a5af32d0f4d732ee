/*
 * Converts the promo record to and from an NRBF object graph, which NrbfWriter and NrbfReader turn
 * into bytes and back. ToNrbf and FromNrbf must agree on class names, member names and member
 * types, because reading checks them and refuses the whole record at the first mismatch. A null
 * list and an empty list are kept apart in both directions.
 */
#include "services/PromoDataSrialized.h"

#include "core/NrbfList.h"
#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"

namespace {

using Record = PromoDataSrialized;
using R = Result<Record>;

// Strings rather than views, because the code below joins them with +.
const std::string kLibrary(Record::kLibraryName);
const std::string kEntryClass(Record::kEntryClassName);

}  // namespace

NrbfGraph PromoDataSrialized::ToNrbf() const {
  NrbfGraph graph;
  const uint32_t rootLayout = graph.AddLayout(
      {std::string(kClassName), kLibrary, false, true, {"PromoListList"},
       {NrbfTypeInfo::SystemClass(nrbf_list::ClassName(kEntryClass + ", " + kLibrary))}});
  // The root is added first, without members, so that it has its index before the objects it leads
  // to. Its one member is filled in at the end, once the list exists.
  graph.root = graph.Add(NrbfClassObject{rootLayout, {}}).ObjectIndex();
  NrbfValue list = NrbfValue::Null();
  if (PromoListList) {
    const uint32_t entryLayout = graph.AddLayout(
        {kEntryClass, kLibrary, false, true, {"Id", "gameLink", "isPromoClicked"},
         {NrbfTypeInfo::Primitive(NrbfPrimitive::Int32), NrbfTypeInfo::String(),
          NrbfTypeInfo::Primitive(NrbfPrimitive::Boolean)}});
    std::vector<NrbfValue> entries;
    for (const PromoDataSerializeableScript& e : *PromoListList) {
      NrbfValue link = graph.AddString(e.gameLink);
      // The values must stand in the order of the names and types in entryLayout; a new or moved
      // member has to change in both places.
      entries.push_back(graph.Add(
          NrbfClassObject{entryLayout, {NrbfValue::Int32(e.Id), link, NrbfValue::Boolean(e.isPromoClicked)}}));
    }
    std::optional<uint32_t> listLayout;
    list = nrbf_list::AddClassList(graph, listLayout, kEntryClass, kLibrary, std::move(entries));
  }
  // Reached by index and not through a kept reference, since adding objects in between may have
  // moved the root in memory.
  std::get<NrbfClassObject>(graph.objects[graph.root]).members = {list};
  return graph;
}

Result<PromoDataSrialized> PromoDataSrialized::FromNrbf(const NrbfGraph& graph) {
  const NrbfClassObject* root = graph.Class(NrbfValue::Object(graph.root));
  if (!root) return R::Fail("the root is not a class object");
  if (graph.LayoutOf(*root).name != kClassName) {
    return R::Fail("the root is a " + graph.LayoutOf(*root).name + ", not a " + std::string(kClassName));
  }
  const std::optional<NrbfValue> listValue = graph.Member(*root, "PromoListList");
  if (!listValue) return R::Fail("member PromoListList missing");
  Record record;
  // A null list is a valid record here; it is PromoDataController::Load that turns it down and
  // takes the defaults.
  if (listValue->IsNull()) return record;
  auto entries = nrbf_list::Entries(graph, *listValue, "PromoListList");
  if (!entries) return R::Fail(entries.Error());
  record.PromoListList.emplace();
  for (const NrbfValue& value : entries.Value()) {
    const NrbfClassObject* entry = graph.Class(value);
    // One foreign entry fails the whole record instead of being skipped, so a caller never gets a
    // shortened list.
    if (!entry || graph.LayoutOf(*entry).name != kEntryClassName) {
      return R::Fail("list PromoListList holds something other than " + kEntryClass);
    }
    const std::optional<NrbfValue> id = graph.Member(*entry, "Id");
    const std::optional<NrbfValue> link = graph.Member(*entry, "gameLink");
    const std::optional<NrbfValue> clicked = graph.Member(*entry, "isPromoClicked");
    if (!id || !id->Is(NrbfPrimitive::Int32)) return R::Fail("member Id missing or of another type");
    if (!clicked || !clicked->Is(NrbfPrimitive::Boolean)) {
      return R::Fail("member isPromoClicked missing or of another type");
    }
    if (!link) return R::Fail("member gameLink missing");
    PromoDataSerializeableScript out;
    out.Id = id->AsInt32();
    out.isPromoClicked = clicked->AsBoolean();
    // Unlike Id and isPromoClicked, the link may be null, which leaves gameLink empty. A value
    // that is neither a string nor null is refused.
    if (const NrbfStringObject* text = graph.String(*link)) {
      out.gameLink = text->text;
    } else if (!link->IsNull()) {
      return R::Fail("member gameLink has another type");
    }
    record.PromoListList->push_back(std::move(out));
  }
  return record;
}

std::vector<uint8_t> PromoDataSrialized::Serialize() const {
  // The graph built above always matches its own layouts, so writing it cannot fail.
  return std::move(NrbfWriter::Write(ToNrbf()).Value());
}

// Fails either in decoding the bytes or in checking the graph, and passes on the error text of the
// step that failed.
Result<PromoDataSrialized> PromoDataSrialized::Deserialize(std::span<const uint8_t> bytes) {
  Result<NrbfGraph> graph = NrbfReader::Read(bytes);
  if (!graph) return R::Fail(graph.Error());
  return FromNrbf(graph.Value());
}
