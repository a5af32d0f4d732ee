/*
 * Turns an object graph into a binary stream, starting at the root and going breadth first. The
 * encoder writes the header, then takes object indices from a queue; each slot value written along
 * the way may assign a new id and queue a further object, until the queue runs dry and the end
 * record closes the stream. Objects, libraries and layouts are tracked by the stream ids they have
 * received, so later uses refer back instead of repeating content. Objects that cannot be reached
 * from the root are not written. A graph that breaks a checked rule raises an internal exception,
 * which the public entry point turns into a failed result, dropping the bytes produced so far.
 */
#include "core/NrbfWriter.h"

#include <deque>
#include <limits>
#include <map>
#include <string>
#include <string_view>

namespace {

struct WriteError {
  std::string text;
};

[[noreturn]] void Fail(std::string text) { throw WriteError{std::move(text)}; }

// Holds the state of a single run: it keeps only a reference to the graph, and Run moves the
// output buffer out, so each stream needs a fresh Encoder.
class Encoder {
 public:
  explicit Encoder(const NrbfGraph& graph) : graph_(graph), ids_(graph.objects.size(), 0), layoutIds_(graph.layouts.size(), 0) {}

  std::vector<uint8_t> Run() {
    if (graph_.root >= graph_.objects.size()) Fail("root index out of range");
    Byte(NrbfRecord::SerializedStreamHeader);
    I32(1);   // root id
    I32(-1);  // header id
    I32(1);   // major version
    I32(0);   // minor version
    // Must be the first id handed out: the counter starts at 1, which matches the root id already
    // written into the header.
    AssignId(graph_.root);
    queue_.push_back(graph_.root);
    while (!queue_.empty()) {
      const uint32_t index = queue_.front();
      queue_.pop_front();
      WriteObject(index);
    }
    Byte(NrbfRecord::MessageEnd);
    return std::move(out_);
  }

 private:
  void Byte(uint8_t b) { out_.push_back(b); }
  void Byte(NrbfRecord r) { out_.push_back(static_cast<uint8_t>(r)); }
  void Unsigned(uint64_t v, int size) {
    // Least significant byte first; bits above the requested size are dropped, so a sign-extended
    // Int16 of -2 comes out as FE FF.
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { Unsigned(static_cast<uint32_t>(v), 4); }
  void Text(std::string_view s) {
    if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) Fail("string too long");
    auto n = static_cast<uint32_t>(s.size());
    // The length prefix carries seven bits per byte, low group first, with the high bit set while
    // more follow: 300 becomes AC 02. Testing at the end makes an empty string still write its
    // single zero byte.
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  int32_t Length(uint64_t n) {
    if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail("array too long");
    return static_cast<int32_t>(n);
  }

  int32_t AssignId(uint32_t index) {
    // Zero means "no id yet", so repeated calls return the first id and advance the counter only
    // once.
    if (ids_[index] == 0) ids_[index] = nextId_++;
    return ids_[index];
  }

  // Returns the id of a library, emitting its record on first use. Because it may write a whole
  // record, call it before the first byte of the record that needs the id. Libraries draw from the
  // same counter as objects, so the two never share an id.
  int32_t Library(const std::string& name) {
    auto [it, added] = libraries_.emplace(name, 0);
    if (added) {
      it->second = nextId_++;
      Byte(NrbfRecord::BinaryLibrary);
      I32(it->second);
      Text(name);
    }
    return it->second;
  }

  void WriteObject(uint32_t index) {
    const NrbfObject& object = graph_.objects[index];
    // A string arrives here only when it is the root; Slot writes other strings in place and never
    // queues them.
    if (const auto* s = std::get_if<NrbfStringObject>(&object)) {
      Byte(NrbfRecord::BinaryObjectString);
      I32(ids_[index]);
      Text(s->text);
    } else if (const auto* c = std::get_if<NrbfClassObject>(&object)) {
      WriteClass(index, *c);
    } else {
      WriteArray(index, std::get<NrbfArrayObject>(object));
    }
  }

  // Writes the extra data that follows a binary type code. The library ids in `libs` must already
  // be resolved, since a library record cannot start in the middle of this one. String, Object and
  // their array types carry no extra data.
  void WriteTypeInfo(const NrbfTypeInfo& t, const std::vector<int32_t>& libs, size_t i) {
    switch (t.binaryType) {
      case NrbfBinaryType::Primitive:
      case NrbfBinaryType::PrimitiveArray:
        CheckPrimitive(t.primitive);
        Byte(static_cast<uint8_t>(t.primitive));
        break;
      case NrbfBinaryType::SystemClass:
        Text(t.className);
        break;
      case NrbfBinaryType::Class:
        Text(t.className);
        I32(libs[i]);
        break;
      default:
        break;
    }
  }

  void WriteClass(uint32_t index, const NrbfClassObject& c) {
    if (c.layout >= graph_.layouts.size()) Fail("layout index out of range");
    const NrbfLayout& layout = graph_.layouts[c.layout];
    const size_t n = layout.memberNames.size();
    if (c.members.size() != n || (layout.typed && layout.memberTypes.size() != n)) {
      Fail("class " + layout.name + " has members that do not match its layout");
    }
    // A layout is spelled out once; later objects of it name the id of the first object that
    // carried it and go straight to their values.
    if (layoutIds_[c.layout] != 0) {
      Byte(NrbfRecord::ClassWithId);
      I32(ids_[index]);
      I32(layoutIds_[c.layout]);
    } else {
      layoutIds_[c.layout] = ids_[index];
      // Libraries named by the record come first, each in its own record.
      std::vector<int32_t> memberLibs(layout.memberTypes.size(), 0);
      for (size_t i = 0; i < layout.memberTypes.size(); ++i) {
        if (layout.memberTypes[i].binaryType == NrbfBinaryType::Class) memberLibs[i] = Library(layout.memberTypes[i].library);
      }
      const int32_t lib = layout.system ? 0 : Library(layout.library);
      if (layout.typed) {
        Byte(layout.system ? NrbfRecord::SystemClassWithMembersAndTypes : NrbfRecord::ClassWithMembersAndTypes);
      } else {
        Byte(layout.system ? NrbfRecord::SystemClassWithMembers : NrbfRecord::ClassWithMembers);
      }
      I32(ids_[index]);
      Text(layout.name);
      I32(Length(n));
      for (const std::string& name : layout.memberNames) Text(name);
      if (layout.typed) {
        // All type codes come first, then all the extra data in the same member order, hence two
        // loops.
        for (const NrbfTypeInfo& t : layout.memberTypes) Byte(static_cast<uint8_t>(t.binaryType));
        for (size_t i = 0; i < n; ++i) WriteTypeInfo(layout.memberTypes[i], memberLibs, i);
      }
      if (!layout.system) I32(lib);
    }
    for (size_t i = 0; i < n; ++i) {
      const NrbfValue& v = c.members[i];
      if (layout.typed && layout.memberTypes[i].binaryType == NrbfBinaryType::Primitive) {
        // A member declared primitive is written without a type code, so a value of another type
        // would be read back wrongly or shift everything after it.
        if (!v.Is(layout.memberTypes[i].primitive)) Fail("member " + layout.memberNames[i] + " of " + layout.name + " has the wrong type");
        Raw(v);
      } else {
        Slot(v);
      }
    }
  }

  void WriteArray(uint32_t index, const NrbfArrayObject& a) {
    uint64_t count = 1;
    for (int32_t length : a.lengths) {
      if (length < 0) Fail("negative array length");
      // Checks by division before multiplying, so the product cannot wrap; a zero length is
      // excluded to avoid dividing by zero. Lengths 3 and 4 need a count of 12.
      if (length != 0 && count > std::numeric_limits<uint64_t>::max() / static_cast<uint64_t>(length)) {
        Fail("array too large");
      }
      count *= static_cast<uint64_t>(length);
    }
    if (a.lengths.empty() || count != a.count) Fail("array count does not match its lengths");
    // Fewer values than slots is allowed: the slots left over in a non-primitive array are written
    // as nulls.
    if (a.values.size() > a.count || (!a.positions.empty() && a.positions.size() != a.values.size())) {
      Fail("array holds more values than slots");
    }
    const bool single = a.shape == NrbfArrayShape::Single && a.lengths.size() == 1;
    const bool primitive = a.element.binaryType == NrbfBinaryType::Primitive;
    if (single && primitive) {
      Byte(NrbfRecord::ArraySinglePrimitive);
      I32(ids_[index]);
      I32(Length(a.count));
      CheckPrimitive(a.element.primitive);
      Byte(static_cast<uint8_t>(a.element.primitive));
    } else if (single && (a.element.binaryType == NrbfBinaryType::Object || a.element.binaryType == NrbfBinaryType::String)) {
      Byte(a.element.binaryType == NrbfBinaryType::Object ? NrbfRecord::ArraySingleObject : NrbfRecord::ArraySingleString);
      I32(ids_[index]);
      I32(Length(a.count));
    } else {
      // Resolved before the record's first byte, as this may emit a library record.
      std::vector<int32_t> libs{a.element.binaryType == NrbfBinaryType::Class ? Library(a.element.library) : 0};
      // Depends on the shapes with lower bounds being numbered from SingleOffset upwards.
      const bool offset = a.shape >= NrbfArrayShape::SingleOffset;
      if (offset && a.lowerBounds.size() != a.lengths.size()) Fail("array lower bounds do not match its rank");
      Byte(NrbfRecord::BinaryArray);
      I32(ids_[index]);
      Byte(static_cast<uint8_t>(a.shape));
      I32(Length(a.lengths.size()));
      for (int32_t length : a.lengths) I32(length);
      if (offset) {
        for (int32_t bound : a.lowerBounds) I32(bound);
      }
      Byte(static_cast<uint8_t>(a.element.binaryType));
      WriteTypeInfo(a.element, libs, 0);
    }
    // Primitive elements follow as bare values without record codes, so every slot must yield one
    // of the element type; a null fails here.
    if (primitive) {
      for (uint64_t i = 0; i < a.count; ++i) {
        const NrbfValue v = a.At(i);
        if (!v.Is(a.element.primitive)) Fail("array element of the wrong type");
        Raw(v);
      }
      return;
    }
    // Gathers neighbouring nulls, whether stored or implied by gaps, into one run. With 10 slots
    // and non-null values at positions 2 and 5, it writes 2 nulls, a value, 2 nulls, a value and 4
    // nulls.
    uint64_t nulls = 0;
    uint64_t expected = 0;
    for (size_t k = 0; k < a.values.size(); ++k) {
      const uint64_t slot = a.positions.empty() ? k : a.positions[k];
      // Positions must rise strictly; a duplicate or a step back would make the gap subtraction
      // below wrap around.
      if (slot < expected || slot >= a.count) Fail("array slots out of order");
      nulls += slot - expected;
      expected = slot + 1;
      if (a.values[k].IsNull()) {
        ++nulls;
        continue;
      }
      Nulls(nulls);
      nulls = 0;
      Slot(a.values[k]);
    }
    Nulls(nulls + (a.count - expected));
  }

  // Writes a run in its shortest record: one null has its own code, 2 to 255 take a one-byte
  // count, and longer runs a 32-bit count, repeated if the run exceeds the int32 maximum. Zero
  // writes nothing.
  void Nulls(uint64_t n) {
    while (n > 0) {
      if (n == 1) {
        Byte(NrbfRecord::ObjectNull);
        return;
      }
      if (n < 256) {
        Byte(NrbfRecord::ObjectNullMultiple256);
        Byte(static_cast<uint8_t>(n));
        return;
      }
      const uint64_t run = std::min<uint64_t>(n, std::numeric_limits<int32_t>::max());
      Byte(NrbfRecord::ObjectNullMultiple);
      I32(static_cast<int32_t>(run));
      n -= run;
    }
  }

  // A value that stands as a record: null, a typed primitive, a string or a reference.
  void Slot(const NrbfValue& v) {
    switch (v.kind) {
      case NrbfValue::Kind::Null:
        Byte(NrbfRecord::ObjectNull);
        return;
      case NrbfValue::Kind::Primitive:
        CheckPrimitive(v.primitive);
        Byte(NrbfRecord::MemberPrimitiveTyped);
        Byte(static_cast<uint8_t>(v.primitive));
        Raw(v);
        return;
      case NrbfValue::Kind::Object:
        break;
    }
    const uint32_t index = v.ObjectIndex();
    if (index >= graph_.objects.size()) Fail("object index out of range");
    // Covers shared objects and cycles: an object with an id is already written or queued, so a
    // reference is enough.
    if (ids_[index] != 0) {
      Byte(NrbfRecord::MemberReference);
      I32(ids_[index]);
      return;
    }
    if (const auto* s = std::get_if<NrbfStringObject>(&graph_.objects[index])) {
      Byte(NrbfRecord::BinaryObjectString);
      I32(AssignId(index));
      Text(s->text);
      return;
    }
    Byte(NrbfRecord::MemberReference);
    // The id is assigned before the object is written, so the reference points forward and the
    // object is queued just once. Queueing instead of recursing keeps long object chains off the
    // call stack.
    I32(AssignId(index));
    queue_.push_back(index);
  }

  static void CheckPrimitive(NrbfPrimitive p) {
    if (!NrbfIsValuePrimitive(static_cast<uint8_t>(p))) Fail("bad primitive type");
  }

  void Raw(const NrbfValue& v) {
    switch (v.primitive) {
      case NrbfPrimitive::Boolean:
        Byte(v.bits ? 1 : 0);
        return;
      case NrbfPrimitive::Byte:
      case NrbfPrimitive::SByte:
        Unsigned(v.bits, 1);
        return;
      case NrbfPrimitive::Int16:
      case NrbfPrimitive::UInt16:
        Unsigned(v.bits, 2);
        return;
      case NrbfPrimitive::Int32:
      case NrbfPrimitive::UInt32:
      case NrbfPrimitive::Single:
        Unsigned(v.bits, 4);
        return;
      case NrbfPrimitive::Int64:
      case NrbfPrimitive::UInt64:
      case NrbfPrimitive::Double:
      case NrbfPrimitive::TimeSpan:
      case NrbfPrimitive::DateTime:
        Unsigned(v.bits, 8);
        return;
      case NrbfPrimitive::Char:
        Utf8(v.bits);
        return;
      case NrbfPrimitive::Decimal: {
        const NrbfStringObject* text = graph_.String(NrbfValue::Object(static_cast<uint32_t>(v.bits)));
        if (!text || v.bits >= graph_.objects.size()) Fail("decimal without its text");
        // The decimal's text goes inline without a record or id, so this use does not mark the
        // string object as written.
        Text(text->text);
        return;
      }
      case NrbfPrimitive::Null:
      case NrbfPrimitive::String:
        break;
    }
    Fail("bad primitive type");
  }

  // Encodes one code point in one to four bytes; 0x20AC, for example, becomes E2 82 AC.
  void Utf8(uint64_t cp) {
    if (cp < 0x80) {
      Byte(static_cast<uint8_t>(cp));
    } else if (cp < 0x800) {
      Byte(static_cast<uint8_t>(0xC0 | (cp >> 6)));
      Byte(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      Byte(static_cast<uint8_t>(0xE0 | (cp >> 12)));
      Byte(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      Byte(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp <= 0x10FFFF) {
      Byte(static_cast<uint8_t>(0xF0 | (cp >> 18)));
      Byte(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
      Byte(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      Byte(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else {
      Fail("character out of range");
    }
  }

  const NrbfGraph& graph_;
  std::vector<uint8_t> out_;
  std::vector<int32_t> ids_;        // stream id per object index, 0 until assigned
  std::vector<int32_t> layoutIds_;  // id of the object whose record carried each layout
  std::map<std::string, int32_t> libraries_;
  std::deque<uint32_t> queue_;
  int32_t nextId_ = 1;
};

}  // namespace

Result<std::vector<uint8_t>> NrbfWriter::Write(const NrbfGraph& graph) {
  try {
    // Failures inside the encoder travel as WriteError and end here as a failed Result carrying
    // the message.
    return Encoder(graph).Run();
  } catch (const WriteError& e) {
    return Result<std::vector<uint8_t>>::Fail(e.text);
  }
}
