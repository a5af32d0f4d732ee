#pragma once
// Every node and component is an Object with an id of {slot index, generation}. Ref<T> holds such an
// id and reads as absent once its target is destroyed: a destroyed object's slot gets a new
// generation, so a stale id never resolves to whatever later reuses the slot.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  ///< 0 is the null id
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
  explicit operator bool() const { return index != 0; }
};

class Object;

/// Thrown when a dead reference is used; the host catches it around every hook and logs it.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The process-wide table of live objects.
class ObjectTable {
 public:
  /// Every handle reads through here, so it is inline: one bounds check and one generation check.
  static Object* Resolve(ObjectId id) {
    if (id.index == 0 || id.index >= slotCount_) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static ObjectId Allocate(Object* object);
  /// Allocates an id with no object yet (used while copying a tree so handles can be remapped first).
  static ObjectId Reserve();
  static void Bind(ObjectId id, Object* object);
  static void Release(ObjectId id);
  static size_t LiveCount();

  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool used = false;
  };

 private:
  // The table's slots as Resolve reads them; Object.cpp points these at its storage as it grows.
  static inline const Slot* slots_ = nullptr;
  static inline size_t slotCount_ = 0;
};

/// While a tree is being copied, maps the ids of the originals to the ids reserved for their copies.
/// Objects copy-constructed in this time take their reserved id; handles copied in this time are remapped.
class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  void Map(ObjectId original, ObjectId copy) { map_[Key(original)] = copy; }
  /// The copy's id for an original inside the copied tree, or the original id when it is outside.
  ObjectId Remap(ObjectId original) const;
  bool Contains(ObjectId original) const { return map_.count(Key(original)) != 0; }
  static CloneContext* Current();

 private:
  static uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
  std::unordered_map<uint64_t, ObjectId> map_;
  CloneContext* previous_;
};

class Object {
 public:
  Object();
  /// A copy gets its own id (the reserved one when copied as part of a tree).
  Object(const Object& other);
  Object& operator=(const Object&) { return *this; }  // identity is never assigned
  virtual ~Object();

 protected:
  /// Takes an id reserved earlier (nodes copied as part of a tree).
  explicit Object(ObjectId reserved);

 public:

  ObjectId id() const { return id_; }
  /// The type's name as scenes and logs know it.
  virtual std::string_view TypeName() const { return "Object"; }

 private:
  ObjectId id_;
};

[[noreturn]] void ThrowMissingReference(std::string_view typeName);

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <typename U>
    requires std::is_base_of_v<T, U> && (!std::is_same_v<T, U>)
  Ref(const Ref<U>& other) : id_(other.id()) {}

  Ref(const Ref& other) : id_(RemapOnCopy(other.id_)) {}
  Ref& operator=(const Ref& other) {
    id_ = RemapOnCopy(other.id_);
    return *this;
  }

  /// The target, or nullptr once it has been destroyed.
  T* Get() const { return static_cast<T*>(ObjectTable::Resolve(id_)); }
  explicit operator bool() const { return Get() != nullptr; }
  /// Using a dead handle throws MissingReference, which the host logs as an error.
  T* operator->() const {
    T* p = Get();
    if (!p) ThrowMissingReference(TypeLabel());
    return p;
  }
  T& operator*() const { return *operator->(); }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

  /// The target as U when it is one, else an empty handle.
  template <typename U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  static ObjectId RemapOnCopy(ObjectId id) {
    if (CloneContext* ctx = CloneContext::Current()) return ctx->Remap(id);
    return id;
  }
  static std::string_view TypeLabel() {
    if constexpr (requires { T::StaticTypeName; }) {
      return T::StaticTypeName;
    } else {
      return "object";
    }
  }
  ObjectId id_{};
};

}  // namespace engine
