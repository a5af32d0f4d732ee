/*
 * Hands out object ids from one process-wide slot table and makes them go stale when their objects
 * die. Constructors either allocate an id or take one reserved earlier, and the destructor
 * releases it. To copy a tree, ids are reserved and mapped in a CloneContext first; copies made
 * while it is current then bind themselves to those ids.
 */
#include "engine/Object.h"

#include <vector>

namespace engine {
namespace {

using Slot = ObjectTable::Slot;

struct Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null id
  std::vector<uint32_t> free;
  size_t live = 0;
};

Table& TheTable() {
  static Table table;
  return table;
}

thread_local CloneContext* currentClone = nullptr;

}  // namespace

ObjectId ObjectTable::Reserve() {
  Table& t = TheTable();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    // emplace_back may have moved the storage, so the pointer Resolve reads must be refreshed;
    // reusing a free slot moves nothing.
    slots_ = t.slots.data();
    slotCount_ = t.slots.size();
  }
  Slot& s = t.slots[index];
  s.used = true;
  s.object = nullptr;
  ++t.live;
  return {index, s.generation};
}

ObjectId ObjectTable::Allocate(Object* object) {
  ObjectId id = Reserve();
  TheTable().slots[id.index].object = object;
  return id;
}

void ObjectTable::Bind(ObjectId id, Object* object) {
  Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  if (s.generation == id.generation) s.object = object;
}

void ObjectTable::Release(ObjectId id) {
  Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  if (s.generation != id.generation || !s.used) return;
  s.object = nullptr;
  s.used = false;
  // Releasing {5, 1} leaves slot 5 at generation 2, so old copies of the id stop resolving and a
  // second Release returns early.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  t.free.push_back(id.index);
  --t.live;
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

CloneContext::CloneContext() : previous_(currentClone) { currentClone = this; }
// Contexts nest, so they must end in reverse order of creation, on the thread that made them.
CloneContext::~CloneContext() { currentClone = previous_; }
CloneContext* CloneContext::Current() { return currentClone; }

ObjectId CloneContext::Remap(ObjectId original) const {
  auto it = map_.find(Key(original));
  return it == map_.end() ? original : it->second;
}

Object::Object() : id_(ObjectTable::Allocate(this)) {}

Object::Object(const Object& other) {
  CloneContext* ctx = CloneContext::Current();
  // Remap returns an unmapped id unchanged, so without Contains the copy would take over its
  // original's id.
  if (ctx && ctx->Contains(other.id_)) {
    id_ = ctx->Remap(other.id_);
    ObjectTable::Bind(id_, this);
  } else {
    id_ = ObjectTable::Allocate(this);
  }
}

Object::Object(ObjectId reserved) : id_(reserved) {
  if (id_) {
    ObjectTable::Bind(id_, this);
  } else {
    id_ = ObjectTable::Allocate(this);
  }
}

Object::~Object() { ObjectTable::Release(id_); }

void ThrowMissingReference(std::string_view typeName) {
  throw MissingReference("The " + std::string(typeName) +
                         " has been destroyed but a script is still trying to access it.");
}

}  // namespace engine
