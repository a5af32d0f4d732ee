/*
 * Turns the player record into bytes and back by way of an object graph, which NrbfWriter encodes
 * and NrbfReader decodes. One table, `kFields`, names the saved members and points at them: ToNrbf
 * walks it once for types and once for values, and FromNrbf walks it to read. GraphBuilder and
 * GraphReader choose a member's conversion at compile time from its C++ type, so both have to
 * cover the same types. A mismatch found while reading is thrown as ReadError and leaves FromNrbf
 * as a failed Result. FromDefaults and ApplyIncrementData work on the record alone, without the
 * graph.
 */
#include "core/PlayerDataSerializeable.h"

#include <algorithm>
#include <bit>
#include <string>
#include <variant>

#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"

namespace {

using Record = PlayerDataSerializeable;
using ItemList = std::optional<std::vector<PlayerItemData>>;
using IntList = std::optional<std::vector<int32_t>>;
using EnvironmentList = std::optional<std::vector<PlayerEnvironment>>;

using FieldPointer = std::variant<int32_t Record::*, bool Record::*, float Record::*, int64_t Record::*,
                                  ItemList Record::*, IntList Record::*, EnvironmentList Record::*>;

// Pairs the member name written to the file with a pointer to the C++ member. The variant
// alternative held by `pointer` decides the stored type, so changing a member's C++ type also
// changes what is written and what is accepted on reading.
struct Field {
  const char* name;
  FieldPointer pointer;
};

// The stringized name and the member pointer come from one token, so renaming a C++ member also
// renames it in the file, and records saved before would then fail with "member ... missing".
#define OMBRELUX_FIELD(name) Field{#name, &Record::name}

// The file's member order; it must stay as it is for saved files to keep their meaning.
const Field kFields[] = {
    OMBRELUX_FIELD(PlayerGold),
    OMBRELUX_FIELD(PlayerCash),
    OMBRELUX_FIELD(Rank),
    OMBRELUX_FIELD(xpoints),
    OMBRELUX_FIELD(gunsList),
    OMBRELUX_FIELD(characterTopList),
    OMBRELUX_FIELD(characterBottomList),
    OMBRELUX_FIELD(characterHatList),
    OMBRELUX_FIELD(StarsList),
    OMBRELUX_FIELD(envioronmentList),
    OMBRELUX_FIELD(CurrentSelectedPrimaryGun),
    OMBRELUX_FIELD(CurrentSelectedSecondaryGun),
    OMBRELUX_FIELD(SelectedVehicle_temp),
    OMBRELUX_FIELD(selectedSkin),
    OMBRELUX_FIELD(selectedArrow),
    OMBRELUX_FIELD(SelectedHat),
    OMBRELUX_FIELD(CurrentMode),
    OMBRELUX_FIELD(CurrentEnvironment),
    OMBRELUX_FIELD(SelectedControl),
    OMBRELUX_FIELD(isSoundOn),
    OMBRELUX_FIELD(isPromoClicked),
    OMBRELUX_FIELD(currentSelectLevel_Mode2),
    OMBRELUX_FIELD(currentSelectLevel_Mode3),
    OMBRELUX_FIELD(currentSelectLevel),
    OMBRELUX_FIELD(currentSelectLevel_ExpertMode),
    OMBRELUX_FIELD(currentSelectLevel_FlyingMode),
    OMBRELUX_FIELD(currentSelectLevel_UnderWaterMode),
    OMBRELUX_FIELD(BestKill),
    OMBRELUX_FIELD(isRateUSDone),
    OMBRELUX_FIELD(isControlTutorialDone),
    OMBRELUX_FIELD(buyShotgunTutorial),
    OMBRELUX_FIELD(secondModeUnlockCongrats),
    OMBRELUX_FIELD(firstTimeTutorial),
    OMBRELUX_FIELD(LastUnlockedLevel_Mode2),
    OMBRELUX_FIELD(LastUnlockedLevel_Mode3),
    OMBRELUX_FIELD(LastUnlockedLevel_Mode1),
    OMBRELUX_FIELD(LastUnlockedLevel_ExpertMode),
    OMBRELUX_FIELD(LastUnlockedLevel_FlyingMode),
    OMBRELUX_FIELD(LastUnlockedLevel_UnderWaterMode),
    OMBRELUX_FIELD(lastTempLvl),
    OMBRELUX_FIELD(isTapToBuildTutorialDone),
    OMBRELUX_FIELD(machineGunCount),
    OMBRELUX_FIELD(arrowCount),
    OMBRELUX_FIELD(airStrikeCount),
    OMBRELUX_FIELD(rpgCount),
    OMBRELUX_FIELD(megaSaleCount),
    OMBRELUX_FIELD(lastRewardIndex),
    OMBRELUX_FIELD(BestTime),
    OMBRELUX_FIELD(SensivityValue),
    OMBRELUX_FIELD(isHighQuality),
    OMBRELUX_FIELD(isRemoveAds),
    OMBRELUX_FIELD(unlockedAllGuns),
    OMBRELUX_FIELD(unlockedAllLevels),
    OMBRELUX_FIELD(unlockEverything),
    OMBRELUX_FIELD(TestingEnabled),
    OMBRELUX_FIELD(FirstTimeReward),
    OMBRELUX_FIELD(lastChestOpened),
    OMBRELUX_FIELD(isDeviceChecked),
    OMBRELUX_FIELD(isHighEndDevice),
};

#undef OMBRELUX_FIELD

// Adding or dropping a row stops the build until this count is changed too, which makes a change
// of the file layout a deliberate step.
static_assert(std::size(kFields) == 59);

const std::string kLibrary(Record::kLibraryName);
const std::string kInt32Name = "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A generic type name holds its argument in double brackets, and that argument is itself qualified
// with its library. The same helper serves the member types and the list layouts, so the two names
// agree.
std::string ListClassName(std::string_view element) {
  return "System.Collections.Generic.List`1[[" + std::string(element) + "]]";
}
std::string ElementName(std::string_view className) { return std::string(className) + ", " + kLibrary; }

// The capacity a list grown one entry at a time ends with: none while empty, then 4, doubling.
uint64_t ListCapacity(size_t count) {
  // Worked through: 0 entries give 0, 3 give 4, 4 give 4, and 5 are rounded up to the next power
  // of two, 8.
  return count == 0 ? 0 : std::max<uint64_t>(4, std::bit_ceil(static_cast<uint64_t>(count)));
}

// Builds the graph; layouts are made once per kind and shared by every object of that kind.
class GraphBuilder {
 private:
  // Adds one item to the graph and returns the value that refers to it. Names, types and values
  // are matched by position, so a member added to the layout needs its value at the same place in
  // the object below.
  NrbfValue Item(const PlayerItemData& item) {
    if (!itemLayout_) {
      itemLayout_ = graph.AddLayout({std::string(Record::kItemClassName), kLibrary, false, true,
                                     {"ID", "itemName", "UnlockPrice", "isLocked", "isSelected"},
                                     {NrbfTypeInfo::Primitive(NrbfPrimitive::Int32), NrbfTypeInfo::String(),
                                      NrbfTypeInfo::Primitive(NrbfPrimitive::Int32),
                                      NrbfTypeInfo::Primitive(NrbfPrimitive::Boolean),
                                      NrbfTypeInfo::Primitive(NrbfPrimitive::Boolean)}});
    }
    // The name becomes an object of its own in the graph; the item stores a reference to it in its
    // second slot.
    NrbfValue name = graph.AddString(item.itemName);
    return graph.Add(NrbfClassObject{*itemLayout_,
                                     {NrbfValue::Int32(item.ID), name, NrbfValue::Int32(item.UnlockPrice),
                                      NrbfValue::Boolean(item.isLocked), NrbfValue::Boolean(item.isSelected)}});
  }
  // Overload for environments, which lets List call `Item(e)` for both entry kinds. These carry no
  // name and no selected flag.
  NrbfValue Item(const PlayerEnvironment& env) {
    if (!environmentLayout_) {
      environmentLayout_ = graph.AddLayout({std::string(Record::kEnvironmentClassName), kLibrary, false, true,
                                            {"ID", "UnlockPrice", "isLocked"},
                                            {NrbfTypeInfo::Primitive(NrbfPrimitive::Int32),
                                             NrbfTypeInfo::Primitive(NrbfPrimitive::Int32),
                                             NrbfTypeInfo::Primitive(NrbfPrimitive::Boolean)}});
    }
    return graph.Add(NrbfClassObject{*environmentLayout_, {NrbfValue::Int32(env.ID), NrbfValue::Int32(env.UnlockPrice),
                                                           NrbfValue::Boolean(env.isLocked)}});
  }

  // Builds a list as two objects: a backing array with spare capacity, and a class object with
  // `_items`, `_size` and `_version` that points at it. Five entries give an array of 8 slots with
  // `_size` 5 and `_version` 5; an empty list gives an array of 0 slots and two zeros.
  template <typename T>
  NrbfValue List(const std::vector<T>& entries) {
    NrbfArrayObject items;
    const uint64_t capacity = ListCapacity(entries.size());
    items.lengths = {static_cast<int32_t>(capacity)};
    items.count = capacity;
    NrbfTypeInfo itemsType;
    std::optional<uint32_t>* layout = nullptr;
    std::string listName;
    if constexpr (std::is_same_v<T, int32_t>) {
      items.element = NrbfTypeInfo::Primitive(NrbfPrimitive::Int32);
      for (int32_t v : entries) items.values.push_back(NrbfValue::Int32(v));
      // Integer slots cannot be null, so the spare ones are filled with zeros up to the capacity.
      // In the other branch `values` stays shorter than `count`, and the slots past its end stand
      // for nulls.
      items.values.resize(static_cast<size_t>(capacity), NrbfValue::Int32(0));
      itemsType = NrbfTypeInfo::PrimitiveArray(NrbfPrimitive::Int32);
      layout = &intListLayout_;
      listName = ListClassName(kInt32Name);
    } else {
      const std::string_view className =
          std::is_same_v<T, PlayerItemData> ? Record::kItemClassName : Record::kEnvironmentClassName;
      items.element = NrbfTypeInfo::Class(std::string(className), kLibrary);
      for (const T& e : entries) items.values.push_back(Item(e));
      // The element type describes one slot, while this describes the `_items` member that holds
      // the whole array, hence the "[]" suffix.
      itemsType = NrbfTypeInfo::Class(std::string(className) + "[]", kLibrary);
      layout = std::is_same_v<T, PlayerItemData> ? &itemListLayout_ : &environmentListLayout_;
      listName = ListClassName(ElementName(className));
    }
    // After this check the optional holds a layout index, which the `**layout` below depends on.
    // Each list kind has its own optional, because the type of `_items` differs between them.
    if (!*layout) {
      *layout = graph.AddLayout({listName, {}, true, true, {"_items", "_size", "_version"},
                                 {itemsType, NrbfTypeInfo::Primitive(NrbfPrimitive::Int32),
                                  NrbfTypeInfo::Primitive(NrbfPrimitive::Int32)}});
    }
    NrbfValue array = graph.Add(std::move(items));
    const auto count = static_cast<int32_t>(entries.size());
    // A list built by adding its entries one at a time has changed once per entry.
    return graph.Add(NrbfClassObject{**layout, {array, NrbfValue::Int32(count), NrbfValue::Int32(count)}});
  }

  // Empty until the first object of a kind is added. The indices refer to this builder's `graph`
  // and mean nothing in another one.
  std::optional<uint32_t> itemLayout_, environmentLayout_, itemListLayout_, intListLayout_, environmentListLayout_;

 public:
  NrbfGraph graph;

  // Gives the declared type of a root member from its C++ type alone, so it can run before a
  // single value is in the graph. Exactly one branch holds for each alternative of FieldPointer; a
  // new alternative needs a branch here, in Value and in GraphReader::Read, or the lambda would
  // end without returning.
  NrbfTypeInfo MemberType(const FieldPointer& pointer) {
    return std::visit(
        [](auto p) -> NrbfTypeInfo {
          using T = std::remove_cvref_t<decltype(std::declval<Record>().*p)>;
          if constexpr (std::is_same_v<T, int32_t>) return NrbfTypeInfo::Primitive(NrbfPrimitive::Int32);
          if constexpr (std::is_same_v<T, bool>) return NrbfTypeInfo::Primitive(NrbfPrimitive::Boolean);
          if constexpr (std::is_same_v<T, float>) return NrbfTypeInfo::Primitive(NrbfPrimitive::Single);
          if constexpr (std::is_same_v<T, int64_t>) return NrbfTypeInfo::Primitive(NrbfPrimitive::Int64);
          // The lists are declared as system classes, in line with the empty library name in their
          // layouts; the game's library shows up just inside the type argument.
          if constexpr (std::is_same_v<T, ItemList>) return NrbfTypeInfo::SystemClass(ListClassName(ElementName(Record::kItemClassName)));
          if constexpr (std::is_same_v<T, IntList>) return NrbfTypeInfo::SystemClass(ListClassName(kInt32Name));
          if constexpr (std::is_same_v<T, EnvironmentList>) {
            return NrbfTypeInfo::SystemClass(ListClassName(ElementName(Record::kEnvironmentClassName)));
          }
        },
        pointer);
  }

  // Converts one member of `r`, adding a list's objects to the graph on the way. It must use the
  // same type mapping as MemberType, since the root's layout is made from that one and its values
  // from this one.
  NrbfValue Value(const Record& r, const FieldPointer& pointer) {
    return std::visit(
        [&](auto p) -> NrbfValue {
          const auto& v = r.*p;
          using T = std::remove_cvref_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int32_t>) return NrbfValue::Int32(v);
          if constexpr (std::is_same_v<T, bool>) return NrbfValue::Boolean(v);
          if constexpr (std::is_same_v<T, float>) return NrbfValue::Single(v);
          if constexpr (std::is_same_v<T, int64_t>) return NrbfValue::Int64(v);
          if constexpr (std::is_same_v<T, ItemList> || std::is_same_v<T, IntList> || std::is_same_v<T, EnvironmentList>) {
            // An absent list is written as null and an empty one as a list object with no entries.
            // The reader keeps the two apart, and ApplyIncrementData relies on that difference for
            // the guns.
            return v ? List(*v) : NrbfValue::Null();
          }
        },
        pointer);
  }

};

// Reading: every failure carries the member's name so that a log line says what was wrong.
struct ReadError {
  std::string text;
};

// Reads members by name, so their order in the file does not matter and members the record does
// not know are passed over. Its methods throw ReadError on a mismatch and have to run inside a try
// block, as in FromNrbf.
class GraphReader {
 public:
  explicit GraphReader(const NrbfGraph& g) : graph_(g) {}

  NrbfValue Member(const NrbfClassObject& object, std::string_view name) {
    std::optional<NrbfValue> v = graph_.Member(object, name);
    if (!v) throw ReadError{"member " + std::string(name) + " missing"};
    return *v;
  }
  // Demands the exact stored type and converts nothing: an Int64 where an Int32 is expected is a
  // failure, even if the number would fit.
  NrbfValue Primitive(const NrbfClassObject& object, std::string_view name, NrbfPrimitive type) {
    NrbfValue v = Member(object, name);
    if (!v.Is(type)) throw ReadError{"member " + std::string(name) + " has another type"};
    return v;
  }

  // Fills one field of `r`. When it throws, that field keeps its earlier value while fields read
  // before it are already set, so the caller has to drop the whole record.
  void Read(const NrbfClassObject& root, Record& r, const FieldPointer& pointer, std::string_view name) {
    std::visit(
        [&](auto p) {
          auto& field = r.*p;
          using T = std::remove_cvref_t<decltype(field)>;
          if constexpr (std::is_same_v<T, int32_t>) field = Primitive(root, name, NrbfPrimitive::Int32).AsInt32();
          if constexpr (std::is_same_v<T, bool>) field = Primitive(root, name, NrbfPrimitive::Boolean).AsBoolean();
          if constexpr (std::is_same_v<T, float>) field = Primitive(root, name, NrbfPrimitive::Single).AsSingle();
          if constexpr (std::is_same_v<T, int64_t>) field = Primitive(root, name, NrbfPrimitive::Int64).AsInt64();
          if constexpr (std::is_same_v<T, ItemList> || std::is_same_v<T, IntList> || std::is_same_v<T, EnvironmentList>) {
            // The first `value_type` unwraps the optional to the vector, the second the vector to
            // its entry type, which then selects the matching List and Entry.
            field = List<typename T::value_type::value_type>(Member(root, name), name);
          }
        },
        pointer);
  }

 private:
  // Reverses GraphBuilder::List: takes the first `_size` slots of `_items` and ignores the spare
  // ones. `_version` is not read.
  template <typename T>
  std::optional<std::vector<T>> List(const NrbfValue& value, std::string_view name) {
    if (value.IsNull()) return std::nullopt;
    const std::string what(name);
    const NrbfClassObject* list = graph_.Class(value);
    if (!list) throw ReadError{"member " + what + " is not a list"};
    const int32_t size = Primitive(*list, "_size", NrbfPrimitive::Int32).AsInt32();
    const NrbfValue itemsValue = Member(*list, "_items");
    const NrbfArrayObject* items = graph_.Array(itemsValue);
    if (size < 0) throw ReadError{"list " + what + " has a negative count"};
    if (!items) {
      // A null array is accepted for an empty list alone; with a positive count there would be
      // nothing to take the entries from.
      if (itemsValue.IsNull() && size == 0) return std::vector<T>{};
      throw ReadError{"list " + what + " has no item array"};
    }
    // The count is not negative by now, so the cast keeps its value. A count of 5 over 8 slots
    // passes and 9 over 8 fails, which keeps the index given to At below the array's length.
    if (items->lengths.size() != 1 || static_cast<uint64_t>(size) > items->count) {
      throw ReadError{"list " + what + " counts more entries than its array holds"};
    }
    std::vector<T> out;
    // Null slots are not stored, so a huge count over a mostly empty array reserves only what is there.
    out.reserve(std::min(static_cast<size_t>(size), items->values.size()));
    // One bad entry fails the whole list; none is skipped, so positions in the result match those
    // in the file.
    for (int32_t i = 0; i < size; ++i) out.push_back(Entry<T>(items->At(static_cast<uint64_t>(i)), what));
    return out;
  }

  template <typename T>
  T Entry(const NrbfValue& value, const std::string& list) {
    if constexpr (std::is_same_v<T, int32_t>) {
      if (!value.Is(NrbfPrimitive::Int32)) throw ReadError{"list " + list + " holds a value of another type"};
      return value.AsInt32();
    } else {
      const NrbfClassObject* entry = graph_.Class(value);
      const std::string_view expected =
          std::is_same_v<T, PlayerItemData> ? Record::kItemClassName : Record::kEnvironmentClassName;
      // The class name has to match exactly, so an environment inside a gun list is refused
      // although the two kinds share three members. The library name is not compared.
      if (!entry || graph_.LayoutOf(*entry).name != expected) {
        throw ReadError{"list " + list + " holds something other than " + std::string(expected)};
      }
      T out;
      out.ID = Primitive(*entry, "ID", NrbfPrimitive::Int32).AsInt32();
      out.UnlockPrice = Primitive(*entry, "UnlockPrice", NrbfPrimitive::Int32).AsInt32();
      out.isLocked = Primitive(*entry, "isLocked", NrbfPrimitive::Boolean).AsBoolean();
      // These two members exist on items alone; `if constexpr` keeps the code from being compiled
      // for PlayerEnvironment, which lacks them.
      if constexpr (std::is_same_v<T, PlayerItemData>) {
        out.isSelected = Primitive(*entry, "isSelected", NrbfPrimitive::Boolean).AsBoolean();
        const NrbfValue name = Member(*entry, "itemName");
        // A null name is accepted and leaves `itemName` at its default; any other value that is
        // not a string fails.
        if (const NrbfStringObject* s = graph_.String(name)) {
          out.itemName = s->text;
        } else if (!name.IsNull()) {
          throw ReadError{"member itemName has another type"};
        }
      }
      return out;
    }
  }

  // Held by reference, so the graph has to outlive the reader.
  const NrbfGraph& graph_;
};

}  // namespace

// The views point at string literals in the static table, so they stay valid after the returned
// vector is gone.
std::vector<std::string_view> PlayerDataSerializeable::MemberNames() {
  std::vector<std::string_view> names;
  for (const Field& f : kFields) names.emplace_back(f.name);
  return names;
}

// Builds the graph in a fixed order: the root's layout, the root without values, then the member
// values with the objects they need. Both loops walk `kFields`, which is what keeps name, type and
// value of a member at the same position.
NrbfGraph PlayerDataSerializeable::ToNrbf() const {
  GraphBuilder builder;
  NrbfLayout layout{std::string(kClassName), kLibrary, false, true, {}, {}};
  for (const Field& f : kFields) {
    layout.memberNames.emplace_back(f.name);
    layout.memberTypes.push_back(builder.MemberType(f.pointer));
  }
  const uint32_t layoutIndex = builder.graph.AddLayout(std::move(layout));
  // The root goes first so that it is object 0; its member values are filled in after.
  builder.graph.root = builder.graph.Add(NrbfClassObject{layoutIndex, {}}).ObjectIndex();
  std::vector<NrbfValue> members;
  for (const Field& f : kFields) members.push_back(builder.Value(*this, f.pointer));
  // The root is looked up again by its index, because the lists added since then have grown
  // `objects`, and a reference taken earlier might no longer be valid.
  std::get<NrbfClassObject>(builder.graph.objects[builder.graph.root]).members = std::move(members);
  // A member of a local object is not moved on return by itself; without std::move the whole graph
  // would be copied.
  return std::move(builder.graph);
}

// Succeeds with a complete record or fails with a text naming the first problem met. The fields
// are read into a local record, so a caller never receives a partly filled one.
Result<PlayerDataSerializeable> PlayerDataSerializeable::FromNrbf(const NrbfGraph& graph) {
  const NrbfClassObject* root = graph.Class(NrbfValue::Object(graph.root));
  if (!root) return Result<Record>::Fail("the root is not a class object");
  // Checked before any member is read, so a file holding some other class is reported by its class
  // name and not by the first member it happens to lack.
  if (graph.LayoutOf(*root).name != kClassName) {
    return Result<Record>::Fail("the root is a " + graph.LayoutOf(*root).name + ", not a " + std::string(kClassName));
  }
  Record r;
  GraphReader reader(graph);
  try {
    for (const Field& f : kFields) reader.Read(*root, r, f.pointer, f.name);
  } catch (const ReadError& e) {
    return Result<Record>::Fail(e.text);
  }
  return r;
}

std::vector<uint8_t> PlayerDataSerializeable::Serialize() const {
  // The graph built above always matches its own layouts, so writing it cannot fail.
  return std::move(NrbfWriter::Write(ToNrbf()).Value());
}

// Two stages can fail: decoding the bytes into a graph, and matching that graph to the record. The
// first one's error text is passed on unchanged.
Result<PlayerDataSerializeable> PlayerDataSerializeable::Deserialize(std::span<const uint8_t> bytes) {
  Result<NrbfGraph> graph = NrbfReader::Read(bytes);
  if (!graph) return Result<Record>::Fail(graph.Error());
  return FromNrbf(graph.Value());
}

// Builds a new record from the given defaults. Members not set here keep their initial values from
// the class. The five lists are present even when their source is empty, so a record made here
// passes the gun list check in ApplyIncrementData.
PlayerDataSerializeable PlayerDataSerializeable::FromDefaults(
    int32_t gold, int32_t cash, int32_t totalLevels, const std::vector<DataContainer>& guns,
    const std::vector<DataContainer>& tops, const std::vector<DataContainer>& bottoms,
    const std::vector<DataContainer>& hats, const std::vector<PlayerEnvironmentDefaultData>& environments) {
  Record r;
  r.PlayerGold = gold;
  r.PlayerCash = cash;
  // A total of 20 gives twenty zeros. A negative total is raised to 0 first, since the cast to
  // size_t would turn it into a huge length.
  r.StarsList.emplace(static_cast<size_t>(std::max(totalLevels, 0)), 0);
  auto copy = [](const std::vector<DataContainer>& from) {
    std::vector<PlayerItemData> out;
    for (const DataContainer& d : from) out.push_back({d.ID, d.Name, d.UnlockPrice, d.isLocked, d.isSelected});
    return out;
  };
  r.gunsList = copy(guns);
  r.characterTopList = copy(tops);
  r.characterBottomList = copy(bottoms);
  r.characterHatList = copy(hats);
  r.envioronmentList.emplace();
  for (const PlayerEnvironmentDefaultData& e : environments) r.envioronmentList->push_back({e.ID, e.UnlockPrice, e.isLocked});
  return r;
}

// Brings an older record up to date in place. Running it again with the same defaults changes
// nothing, so it can follow every load.
bool PlayerDataSerializeable::ApplyIncrementData(const std::vector<DataContainer>& defaultGuns) {
  if (!gunsList) return false;
  // Guns are compared by position and not by ID: with 5 saved and 7 default guns, defaults 5 and 6
  // are appended. Saved entries keep their state, and a saved list as long as the defaults or
  // longer is left alone. New default guns therefore belong at the end of the list.
  for (size_t i = gunsList->size(); i < defaultGuns.size(); ++i) {
    const DataContainer& d = defaultGuns[i];
    // The default's own selected flag is dropped, so an appended gun does not come in as selected
    // beside the one the player has chosen.
    gunsList->push_back({d.ID, d.Name, d.UnlockPrice, d.isLocked, false});
  }
  for (int32_t* level : {&currentSelectLevel_ExpertMode, &LastUnlockedLevel_ExpertMode, &currentSelectLevel_FlyingMode,
                         &LastUnlockedLevel_FlyingMode, &currentSelectLevel_UnderWaterMode,
                         &LastUnlockedLevel_UnderWaterMode}) {
    // Levels of 1 and above are kept, so progress is not lost; 0 or a negative value becomes 1.
    if (*level <= 0) *level = 1;
  }
  return true;
}
