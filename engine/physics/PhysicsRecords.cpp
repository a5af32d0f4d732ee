#include "engine/physics/PhysicsInternal.h"

#include <mutex>
#include <vector>

namespace engine::detail {
namespace {

// One kind of record: fixed-size places cut from blocks that are never given back.
struct RecordPool {
  std::mutex lock;
  size_t bytes = 0;
  char* next = nullptr;
  char* end = nullptr;
  std::vector<void*> freed;
};

RecordPool& PoolOf(size_t kind) {
  // Never destroyed: a world torn down late (at exit) still returns its records here.
  static RecordPool* pools = new RecordPool[2];
  return pools[kind];
}

}  // namespace

void* AllocateRecord(size_t bytes, size_t kind) {
  constexpr size_t kPerBlock = 256;
  RecordPool& pool = PoolOf(kind);
  std::lock_guard<std::mutex> hold(pool.lock);
  if (pool.bytes == 0) pool.bytes = (bytes + 63) / 64 * 64;
  if (bytes > pool.bytes) throw std::bad_alloc();  // one size per kind
  if (!pool.freed.empty()) {
    void* p = pool.freed.back();
    pool.freed.pop_back();
    return p;
  }
  if (pool.next == pool.end) {
    pool.next = static_cast<char*>(::operator new(kPerBlock * pool.bytes, std::align_val_t{64}));
    pool.end = pool.next + kPerBlock * pool.bytes;
  }
  void* p = pool.next;
  pool.next += pool.bytes;
  return p;
}

void FreeRecord(void* p, size_t kind) {
  if (!p) return;
  RecordPool& pool = PoolOf(kind);
  std::lock_guard<std::mutex> hold(pool.lock);
  pool.freed.push_back(p);
}

}  // namespace engine::detail
