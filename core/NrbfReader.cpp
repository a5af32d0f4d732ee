/*
 * Parses a serialized .NET object graph in one forward pass followed by a patch step. Parser::Run
 * checks the header and repeats Step until the end record; each step takes a raw primitive or a
 * record, and values go into the next slot of the innermost open object, kept on a stack of
 * frames. References and library ids may point forward, so they are queued and filled in by
 * Resolve once everything is read. Errors travel as a ParseError from any depth up to
 * NrbfReader::Read, which turns them into a failed Result, so a half-built graph is not returned.
 */
#include "core/NrbfReader.h"

#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

struct ParseError {
  std::string text;
};

// Because this does not return, switch cases and value-returning functions below can end in it
// without a break or a return.
[[noreturn]] void Fail(std::string text) { throw ParseError{std::move(text)}; }

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 with `bad` set to the length of
// its longest valid beginning (at least 1): the bytes one replacement character stands for.
size_t Utf8Sequence(std::string_view s, size_t& bad) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  // Reads byte 0 unchecked, so `s` must not be empty; both loops in WellFormedUtf8 test that
  // first.
  const uint8_t lead = byte(0);
  bad = 1;
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // range of the second byte
  // C0 and C1 could only start overlong forms, so they fall through to the final branch together
  // with stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return 0;
    const uint8_t b = byte(i);
    if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return 0;
    // For E2 82 41, `bad` becomes 2 after 82 and then 41 fails: E2 82 turns into one replacement
    // character and 41 is decoded afresh.
    bad = i + 1;
  }
  return length;
}

// Text as it stands when it is well-formed UTF-8; otherwise each ill-formed sequence becomes one
// U+FFFD, as other readers of the format decode it, so the text written back is well formed too.
std::string WellFormedUtf8(std::string text) {
  std::string_view rest = text;
  size_t bad = 0;
  while (!rest.empty()) {
    const size_t n = Utf8Sequence(rest, bad);
    if (n == 0) break;
    rest.remove_prefix(n);
  }
  // Well-formed text leaves here without a second buffer being built.
  if (rest.empty()) return text;
  std::string out(text, 0, text.size() - rest.size());
  // Each round removes `n` or `bad` bytes, both at least 1, so the loop ends.
  while (!rest.empty()) {
    const size_t n = Utf8Sequence(rest, bad);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      rest.remove_prefix(bad);
    } else {
      out.append(rest.substr(0, n));
      rest.remove_prefix(n);
    }
  }
  return out;
}

// Reads little-endian fields from the input; every read checks the bytes left first.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : data_(bytes) {}

  size_t Offset() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }

  // Takes 64 bits so that large counts are compared without being cut. The position moves only
  // after this check, so it stays within the data and Remaining() cannot wrap.
  void Need(uint64_t n) const {
    if (n > Remaining()) Fail("stream ends early at byte " + std::to_string(pos_));
  }
  uint8_t U8() {
    Need(1);
    return data_[pos_++];
  }
  uint64_t Unsigned(int size) {
    Need(static_cast<uint64_t>(size));
    uint64_t v = 0;
    // Bytes 2C 01 give 0x2C + (0x01 << 8) = 300. The widening comes before the shift, which
    // reaches 56 bits for an eight-byte field.
    for (int i = 0; i < size; ++i) v |= uint64_t{data_[pos_ + static_cast<size_t>(i)]} << (8 * i);
    pos_ += static_cast<size_t>(size);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Unsigned(4))); }
  /// A count or length field: a 32-bit int that must not be negative.
  int32_t Count(const char* what) {
    int32_t v = I32();
    if (v < 0) Fail(std::string("negative ") + what + " at byte " + std::to_string(pos_ - 4));
    return v;
  }
  /// A string prefixed by its byte length in 7-bit groups (at most five bytes, below 2^31).
  std::string Text() {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b = U8();
      // The fifth byte supplies bits 28 to 30. The mask 0xF8 refuses higher value bits and also
      // the continuation bit, which is what stops the loop here.
      if (shift == 28 && (b & 0xF8) != 0) Fail("string length too large at byte " + std::to_string(pos_ - 1));
      // Bytes AC 02 give 0x2C | (2 << 7) = 44 + 256 = 300.
      length |= uint32_t{b & 0x7Fu} << shift;
      if ((b & 0x80) == 0) break;
    }
    // Checked before the string is built, so an oversized length fails without an allocation.
    Need(length);
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    // The cursor has already moved by the raw length; the returned text can be longer, as one bad
    // byte becomes three.
    return WellFormedUtf8(std::move(s));
  }

 private:
  // A view, not a copy: the input must outlive the parse.
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

// Smallest number of bytes one value of a primitive type takes in the stream.
uint64_t MinimumSize(NrbfPrimitive p) {
  switch (p) {
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16:
      return 2;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single:
      return 4;
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::UInt64:
    case NrbfPrimitive::Double:
    case NrbfPrimitive::TimeSpan:
    case NrbfPrimitive::DateTime:
      return 8;
    default:
      return 1;  // Boolean, Byte, SByte, Char (UTF-8), Decimal (a string)
  }
}

uint64_t SignExtend(uint64_t v, int bits) {
  // The value must have no bits above `bits`. For 0xFE and 8 bits, 0xFE ^ 0x80 = 0x7E, and 0x7E -
  // 0x80 wraps to the 64-bit pattern of -2.
  const uint64_t sign = uint64_t{1} << (bits - 1);
  return (v ^ sign) - sign;
}

// An object whose slots are still being filled. It holds an index because the object vector can
// move its elements when it grows.
struct Frame {
  uint32_t object;
  bool isClass;
  uint64_t next;   // slot to fill next
  uint64_t total;  // slot count
};

// The place of a reference whose target id may not be defined yet; Resolve overwrites the
// placeholder left there.
struct PendingReference {
  uint32_t object;
  bool inArray;
  size_t slot;  // member index, or index into the array's stored values
  int32_t id;
};

// Where a library id was named, to be resolved once the whole stream is read (the format lets a
// library record follow the first mention of its id in a member's type).
struct PendingLibrary {
  enum class Site { Layout, MemberType, ArrayElement } site;
  // A layout index for the Layout and MemberType sites, an object index for ArrayElement.
  uint32_t index;  // layout or object index
  size_t member;
  int32_t id;
};

// Good for a single Run, which moves the finished graph out.
class Parser {
 public:
  // Sets the limit for null members given as runs: a 100-byte input may spell out 100 * 4 + 4096 =
  // 4496 of them.
  explicit Parser(std::span<const uint8_t> bytes) : in_(bytes), nullBudget_(bytes.size() * 4 + 4096) {}

  NrbfGraph Run() {
    if (in_.U8() != static_cast<uint8_t>(NrbfRecord::SerializedStreamHeader)) Fail("no stream header");
    const int32_t rootId = in_.I32();
    in_.I32();  // header id: only meaningful for remote calls
    const int32_t major = in_.I32();
    const int32_t minor = in_.I32();
    if (major != 1 || minor != 0) {
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    // Each true result has consumed at least one byte, so the loop ends with the end record or
    // with a failure.
    while (Step()) {
    }
    Resolve(rootId);
    // The explicit move is needed: returning a data member by name would copy the whole graph.
    return std::move(graph_);
  }

 private:
  // Reads one slot value or one record; false once the end record is read.
  bool Step() {
    while (!frames_.empty() && frames_.back().next >= frames_.back().total) frames_.pop_back();
    // The loop above has closed finished objects, possibly several nested ones at once, so a frame
    // left on top has a free slot. Raw values carry no record code, so this test must come before
    // a byte is read as one.
    if (const NrbfTypeInfo* type = RawSlotType()) {
      Place(ReadPrimitive(type->primitive));
      return true;
    }
    const size_t at = in_.Offset();
    const uint8_t code = in_.U8();
    switch (static_cast<NrbfRecord>(code)) {
      case NrbfRecord::SerializedStreamHeader:
        Fail("second stream header at byte " + std::to_string(at));
      case NrbfRecord::ClassWithId: {
        const int32_t id = in_.I32();
        const int32_t metadataId = in_.I32();
        auto it = ids_.find(metadataId);
        const NrbfClassObject* source =
            it == ids_.end() ? nullptr : std::get_if<NrbfClassObject>(&graph_.objects[it->second]);
        // Covers both an id not seen yet and the id of a string or an array, which has no layout
        // to borrow.
        if (!source) Fail("class layout " + std::to_string(metadataId) + " not defined before byte " + std::to_string(at));
        // The layout index is passed by value: NewClass adds an object, which can move the vector
        // that `source` points into.
        NewClass(id, source->layout);
        return true;
      }
      case NrbfRecord::SystemClassWithMembers:
      case NrbfRecord::ClassWithMembers:
      case NrbfRecord::SystemClassWithMembersAndTypes:
      case NrbfRecord::ClassWithMembersAndTypes:
        ReadClassRecord(static_cast<NrbfRecord>(code));
        return true;
      case NrbfRecord::BinaryObjectString: {
        const int32_t id = in_.I32();
        NrbfValue v = graph_.AddString(in_.Text());
        Register(id, v.ObjectIndex());
        Place(v);
        return true;
      }
      case NrbfRecord::BinaryArray:
        ReadBinaryArray();
        return true;
      case NrbfRecord::ArraySinglePrimitive: {
        const int32_t id = in_.I32();
        const int32_t length = in_.Count("array length");
        const NrbfPrimitive p = ReadPrimitiveType();
        NrbfArrayObject array;
        array.element = NrbfTypeInfo::Primitive(p);
        array.lengths = {length};
        array.count = static_cast<uint64_t>(length);
        NewArray(id, std::move(array));
        return true;
      }
      case NrbfRecord::ArraySingleObject:
      case NrbfRecord::ArraySingleString: {
        const int32_t id = in_.I32();
        const int32_t length = in_.Count("array length");
        NrbfArrayObject array;
        array.element = code == static_cast<uint8_t>(NrbfRecord::ArraySingleObject) ? NrbfTypeInfo::Object()
                                                                                     : NrbfTypeInfo::String();
        array.lengths = {length};
        array.count = static_cast<uint64_t>(length);
        NewArray(id, std::move(array));
        return true;
      }
      case NrbfRecord::MemberPrimitiveTyped: {
        // Without this check Place would silently drop the value at top level.
        RequireSlot(at);
        const NrbfPrimitive p = ReadPrimitiveType();
        Place(ReadPrimitive(p));
        return true;
      }
      case NrbfRecord::MemberReference: {
        Frame& f = RequireSlot(at);
        const int32_t id = in_.I32();
        if (f.isClass) {
          // Class members are appended one per slot, so the current size is the index the
          // placeholder is about to get.
          pending_.push_back({f.object, false, ClassAt(f.object).members.size(), id});
        } else {
          // Arrays skip nulls, so this can differ from the slot number: after nulls in slots 0 to
          // 4, a reference in slot 5 is stored value 0.
          pending_.push_back({f.object, true, ArrayAt(f.object).values.size(), id});
        }
        // The placeholder must not be null: Place stores no nulls in arrays, and the index queued
        // above would then point at nothing.
        Place(NrbfValue::Object(0));  // patched in Resolve()
        return true;
      }
      case NrbfRecord::ObjectNull:
        RequireSlot(at);
        Place(NrbfValue::Null());
        return true;
      case NrbfRecord::ObjectNullMultiple256:
        PlaceNulls(in_.U8(), at);
        return true;
      case NrbfRecord::ObjectNullMultiple:
        PlaceNulls(static_cast<uint64_t>(in_.Count("null count")), at);
        return true;
      case NrbfRecord::MessageEnd:
        // Full frames were popped at the start of this step, so a remaining frame means an object
        // with unfilled slots.
        if (!frames_.empty()) Fail("end record inside an object at byte " + std::to_string(at));
        return false;
      case NrbfRecord::BinaryLibrary: {
        const int32_t id = in_.I32();
        std::string name = in_.Text();
        // A library record fills no slot, so it may stand between the members of an open object.
        if (!libraries_.emplace(id, std::move(name)).second) Fail("library " + std::to_string(id) + " defined twice");
        return true;
      }
      case NrbfRecord::MethodCall:
      case NrbfRecord::MethodReturn:
        Fail("remote method records are not supported (byte " + std::to_string(at) + ")");
    }
    // Each case above returns or fails, so only a code without a case arrives here.
    Fail("unknown record type " + std::to_string(code) + " at byte " + std::to_string(at));
  }

  // The declared primitive type of the next slot when it is stored raw (a typed class's primitive
  // member); null when the next thing in the stream is a record.
  const NrbfTypeInfo* RawSlotType() const {
    // Array frames hold no raw values, since NewArray reads primitive elements at once; their
    // elements come as records.
    if (frames_.empty() || !frames_.back().isClass) return nullptr;
    const NrbfLayout& layout = graph_.layouts[ClassAt(frames_.back().object).layout];
    if (!layout.typed) return nullptr;
    // Safe to index because a typed layout has one type per member and Step has popped frames that
    // are full.
    const NrbfTypeInfo& type = layout.memberTypes[frames_.back().next];
    return type.binaryType == NrbfBinaryType::Primitive ? &type : nullptr;
  }

  // The returned reference holds only until a frame is pushed or popped.
  Frame& RequireSlot(size_t at) {
    if (frames_.empty()) Fail("member value outside an object at byte " + std::to_string(at));
    return frames_.back();
  }

  NrbfClassObject& ClassAt(uint32_t index) { return std::get<NrbfClassObject>(graph_.objects[index]); }
  const NrbfClassObject& ClassAt(uint32_t index) const { return std::get<NrbfClassObject>(graph_.objects[index]); }
  NrbfArrayObject& ArrayAt(uint32_t index) { return std::get<NrbfArrayObject>(graph_.objects[index]); }

  // Fills the next slot of the innermost open object; at top level an object stands on its own.
  void Place(NrbfValue value) {
    if (frames_.empty()) return;
    Frame& f = frames_.back();
    if (f.isClass) {
      // Nulls are stored here too, so that a member's index matches its name in the layout.
      ClassAt(f.object).members.push_back(value);
    } else if (!value.IsNull()) {
      ArrayAt(f.object).Append(f.next, value);
    }
    // Moves on even for a null array element, which keeps later elements in their right slots and
    // the slots passed to Append ascending.
    ++f.next;
  }

  void PlaceNulls(uint64_t n, size_t at) {
    Frame& f = RequireSlot(at);
    // `next` does not exceed `total`, so the subtraction cannot wrap, whereas next + n might for a
    // large count.
    if (n > f.total - f.next) Fail("null run past the end of its object at byte " + std::to_string(at));
    if (f.isClass) {
      // Class members are stored densely, so nulls spelt as runs are charged against a budget
      // proportional to the input; arrays keep null slots implicit.
      if (n > nullBudget_) Fail("too many null members at byte " + std::to_string(at));
      nullBudget_ -= n;
      ClassAt(f.object).members.resize(ClassAt(f.object).members.size() + n);
    }
    f.next += n;
  }

  void Register(int32_t id, uint32_t index) {
    // A repeated id would make references ambiguous, so it is refused instead of replacing the
    // first object.
    if (!ids_.emplace(id, index).second) Fail("object id " + std::to_string(id) + " used twice");
  }

  NrbfPrimitive ReadPrimitiveType() {
    const uint8_t code = in_.U8();
    if (!NrbfIsValuePrimitive(code)) Fail("bad primitive type " + std::to_string(code) + " at byte " + std::to_string(in_.Offset() - 1));
    return static_cast<NrbfPrimitive>(code);
  }

  NrbfValue ReadPrimitive(NrbfPrimitive p) {
    switch (p) {
      case NrbfPrimitive::Boolean:
        return NrbfValue::Boolean(in_.U8() != 0);
      case NrbfPrimitive::Byte:
        return NrbfValue::Primitive(p, in_.U8());
      case NrbfPrimitive::SByte:
        // Signed types are widened so that the stored 64 bits hold the same number; unsigned types
        // are zero-extended.
        return NrbfValue::Primitive(p, SignExtend(in_.U8(), 8));
      case NrbfPrimitive::Int16:
        return NrbfValue::Primitive(p, SignExtend(in_.Unsigned(2), 16));
      case NrbfPrimitive::UInt16:
        return NrbfValue::Primitive(p, in_.Unsigned(2));
      case NrbfPrimitive::Int32:
        return NrbfValue::Primitive(p, SignExtend(in_.Unsigned(4), 32));
      case NrbfPrimitive::UInt32:
      case NrbfPrimitive::Single:
        // A Single is kept as its raw 32-bit pattern, with no conversion to a float.
        return NrbfValue::Primitive(p, in_.Unsigned(4));
      case NrbfPrimitive::Int64:
      case NrbfPrimitive::UInt64:
      case NrbfPrimitive::Double:
      case NrbfPrimitive::TimeSpan:
      case NrbfPrimitive::DateTime:
        return NrbfValue::Primitive(p, in_.Unsigned(8));
      case NrbfPrimitive::Char:
        return NrbfValue::Primitive(p, ReadUtf8Char());
      case NrbfPrimitive::Decimal:
        // The digits become an extra string object and the value holds its index. It has no stream
        // id, so it is not registered and no reference can name it.
        return NrbfValue::Primitive(p, graph_.AddString(in_.Text()).ObjectIndex());
      case NrbfPrimitive::Null:
      case NrbfPrimitive::String:
        break;
    }
    Fail("bad primitive type");
  }

  // Decodes one code point. E2 82 AC starts with 0x2, becomes 0x82 after the second byte and
  // 0x20AC after the third.
  uint32_t ReadUtf8Char() {
    const size_t at = in_.Offset();
    const uint8_t lead = in_.U8();
    int extra = 0;
    uint32_t cp = lead;
    if (lead >= 0xF0 && lead <= 0xF7) {
      extra = 3;
      cp = lead & 0x07u;
    } else if (lead >= 0xE0) {
      extra = 2;
      cp = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      extra = 1;
      cp = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      Fail("bad character at byte " + std::to_string(at));
    }
    // Leads F8 to FF have passed through the three-byte branch above; they are refused here before
    // further bytes are read.
    if (lead > 0xF7) Fail("bad character at byte " + std::to_string(at));
    for (int i = 0; i < extra; ++i) {
      const uint8_t b = in_.U8();
      if ((b & 0xC0) != 0x80) Fail("bad character at byte " + std::to_string(at));
      cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp > 0x10FFFF) Fail("bad character at byte " + std::to_string(at));
    return cp;
  }

  // A member's or an element's declared type; `library` receives the id a Class type names.
  NrbfTypeInfo ReadTypeInfo(uint8_t binaryType, int32_t& library) {
    // Stays 0 for types other than Class. Callers test the binary type rather than this value to
    // tell whether an id was read.
    library = 0;
    switch (static_cast<NrbfBinaryType>(binaryType)) {
      case NrbfBinaryType::Primitive:
        return NrbfTypeInfo::Primitive(ReadPrimitiveType());
      case NrbfBinaryType::PrimitiveArray:
        return NrbfTypeInfo::PrimitiveArray(ReadPrimitiveType());
      case NrbfBinaryType::SystemClass:
        return NrbfTypeInfo::SystemClass(in_.Text());
      case NrbfBinaryType::Class: {
        // The library name stays empty until Resolve; in the stream the class name comes before
        // the library id.
        NrbfTypeInfo t = NrbfTypeInfo::Class(in_.Text(), {});
        library = in_.I32();
        return t;
      }
      case NrbfBinaryType::String:
      case NrbfBinaryType::Object:
      case NrbfBinaryType::ObjectArray:
      case NrbfBinaryType::StringArray:
        return NrbfTypeInfo{static_cast<NrbfBinaryType>(binaryType), NrbfPrimitive::Null, {}, {}};
    }
    Fail("bad member type " + std::to_string(binaryType) + " at byte " + std::to_string(in_.Offset() - 1));
  }

  // Fields are read strictly in stream order: id, name, member names, type codes, type details,
  // library id. Changing the order would put the cursor out of step with the data.
  void ReadClassRecord(NrbfRecord record) {
    const int32_t id = in_.I32();
    NrbfLayout layout;
    layout.name = in_.Text();
    const int32_t count = in_.Count("member count");
    // Must come before the reserve, so that a huge declared count fails here instead of asking for
    // memory.
    in_.Need(static_cast<uint64_t>(count));  // every name takes at least one byte
    layout.memberNames.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) layout.memberNames.push_back(in_.Text());
    layout.system = record == NrbfRecord::SystemClassWithMembers || record == NrbfRecord::SystemClassWithMembersAndTypes;
    layout.typed = record == NrbfRecord::SystemClassWithMembersAndTypes || record == NrbfRecord::ClassWithMembersAndTypes;
    // The index this layout gets from the push_back further down; nothing in between adds a
    // layout.
    const uint32_t layoutIndex = static_cast<uint32_t>(graph_.layouts.size());
    if (layout.typed) {
      in_.Need(static_cast<uint64_t>(count));
      std::vector<uint8_t> binaryTypes(static_cast<size_t>(count));
      // All type codes come first and their details after them, hence two passes.
      for (auto& b : binaryTypes) b = in_.U8();
      layout.memberTypes.reserve(binaryTypes.size());
      for (size_t i = 0; i < binaryTypes.size(); ++i) {
        int32_t library = 0;
        layout.memberTypes.push_back(ReadTypeInfo(binaryTypes[i], library));
        if (layout.memberTypes.back().binaryType == NrbfBinaryType::Class) {
          libraryUses_.push_back({PendingLibrary::Site::MemberType, layoutIndex, i, library});
        }
      }
    }
    // Building this entry also reads the library id from the stream; system class records have no
    // such field, so they must skip it.
    if (!layout.system) libraryUses_.push_back({PendingLibrary::Site::Layout, layoutIndex, 0, in_.I32()});
    graph_.layouts.push_back(std::move(layout));
    NewClass(id, layoutIndex);
  }

  void NewClass(int32_t id, uint32_t layout) {
    NrbfClassObject object;
    object.layout = layout;
    const size_t memberCount = graph_.layouts[layout].memberNames.size();
    // Each member value takes at least one byte, so this never reserves more than the input holds.
    object.members.reserve(std::min(memberCount, in_.Remaining()));
    NrbfValue v = graph_.Add(std::move(object));
    Register(id, v.ObjectIndex());
    // The object goes into its parent's slot before its own frame is pushed; the other way round
    // it would become its own first member.
    Place(v);
    if (memberCount > 0) frames_.push_back({v.ObjectIndex(), true, 0, memberCount});
  }

  void ReadBinaryArray() {
    const int32_t id = in_.I32();
    const uint8_t shape = in_.U8();
    if (shape > static_cast<uint8_t>(NrbfArrayShape::RectangularOffset)) Fail("bad array shape " + std::to_string(shape));
    const int32_t rank = in_.Count("array rank");
    if (rank < 1 || rank > 32) Fail("bad array rank " + std::to_string(rank));
    NrbfArrayObject array;
    array.shape = static_cast<NrbfArrayShape>(shape);
    if ((array.shape == NrbfArrayShape::Single || array.shape == NrbfArrayShape::Jagged ||
         array.shape == NrbfArrayShape::SingleOffset || array.shape == NrbfArrayShape::JaggedOffset) &&
        rank != 1) {
      Fail("one-dimensional array of rank " + std::to_string(rank));
    }
    // A new array starts with one length of 0, which would otherwise count as an extra dimension.
    array.lengths.clear();
    uint64_t count = 1;
    for (int32_t i = 0; i < rank; ++i) {
      const int32_t length = in_.Count("array length");
      array.lengths.push_back(length);
      // Tests by division before multiplying, so the product cannot overflow. A zero length skips
      // the division and makes the total 0 for good.
      if (length != 0 && count > std::numeric_limits<uint64_t>::max() / static_cast<uint64_t>(length)) {
        Fail("array too large");
      }
      count *= static_cast<uint64_t>(length);
    }
    // Relies on the enum order: the shapes with lower bounds are the last three.
    if (array.shape >= NrbfArrayShape::SingleOffset) {
      for (int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(in_.I32());
    }
    array.count = count;
    int32_t library = 0;
    array.element = ReadTypeInfo(in_.U8(), library);
    // Noted before `array` is moved from in the next line.
    const bool needsLibrary = array.element.binaryType == NrbfBinaryType::Class;
    NrbfValue v = NewArray(id, std::move(array));
    // Queued after NewArray because the entry needs the object's index.
    if (needsLibrary) libraryUses_.push_back({PendingLibrary::Site::ArrayElement, v.ObjectIndex(), 0, library});
  }

  // Adds an array; primitive elements are read at once, other elements become an open frame.
  NrbfValue NewArray(int32_t id, NrbfArrayObject array) {
    // These three values are copied out because `array` is moved into the graph below.
    const uint64_t count = array.count;
    const bool primitive = array.element.binaryType == NrbfBinaryType::Primitive;
    const NrbfPrimitive p = array.element.primitive;
    if (primitive) {
      // With 1000 bytes left, an array of eight-byte values may declare at most 125. Dividing
      // avoids the overflow that count times size could cause, and the check keeps the reserve
      // below within the input's size.
      if (count > in_.Remaining() / MinimumSize(p)) Fail("array longer than the stream");
    }
    NrbfValue v = graph_.Add(std::move(array));
    Register(id, v.ObjectIndex());
    Place(v);
    if (primitive) {
      // Read into a local vector: ReadPrimitive may add Decimal strings to the object list.
      std::vector<NrbfValue> values;
      values.reserve(static_cast<size_t>(count));
      for (uint64_t i = 0; i < count; ++i) values.push_back(ReadPrimitive(p));
      // The array is looked up again only now, as reading may have moved the object list.
      // Positions stay empty, so the values are dense.
      ArrayAt(v.ObjectIndex()).values = std::move(values);
    } else if (count > 0) {
      // The count reserves nothing, so a long array of nulls costs no storage per slot.
      frames_.push_back({v.ObjectIndex(), false, 0, count});
    }
    return v;
  }

  // Must run after the end record, when all object and library ids are known; an id still missing
  // then is an error.
  void Resolve(int32_t rootId) {
    for (const PendingReference& r : pending_) {
      auto it = ids_.find(r.id);
      if (it == ids_.end()) Fail("reference to missing object " + std::to_string(r.id));
      NrbfValue target = NrbfValue::Object(it->second);
      if (r.inArray) {
        // Overwrites the stored value in place, leaving the array's positions as they are.
        ArrayAt(r.object).values[r.slot] = target;
      } else {
        ClassAt(r.object).members[r.slot] = target;
      }
    }
    for (const PendingLibrary& use : libraryUses_) {
      auto it = libraries_.find(use.id);
      if (it == libraries_.end()) Fail("reference to missing library " + std::to_string(use.id));
      switch (use.site) {
        case PendingLibrary::Site::Layout:
          graph_.layouts[use.index].library = it->second;
          break;
        case PendingLibrary::Site::MemberType:
          graph_.layouts[use.index].memberTypes[use.member].library = it->second;
          break;
        case PendingLibrary::Site::ArrayElement:
          ArrayAt(use.index).element.library = it->second;
          break;
      }
    }
    // The header names the root by id, so it need not be the first object in the stream.
    auto root = ids_.find(rootId);
    if (root == ids_.end()) Fail("root object " + std::to_string(rootId) + " missing");
    graph_.root = root->second;
  }

  Cursor in_;
  NrbfGraph graph_;
  // Objects still open, innermost last.
  std::vector<Frame> frames_;
  // Stream object id to index in the graph's object list.
  std::unordered_map<int32_t, uint32_t> ids_;
  std::unordered_map<int32_t, std::string> libraries_;
  std::vector<PendingReference> pending_;
  std::vector<PendingLibrary> libraryUses_;
  uint64_t nullBudget_;
};

}  // namespace

Result<NrbfGraph> NrbfReader::Read(std::span<const uint8_t> bytes) {
  try {
    return Parser(bytes).Run();
  } catch (const ParseError& e) {
    return Result<NrbfGraph>::Fail(e.text);
  } catch (const std::bad_alloc&) {
    // Failed allocations end as an ordinary error result, like a malformed stream; other exception
    // types are not caught here.
    return Result<NrbfGraph>::Fail("out of memory while reading");
  }
}
