#pragma once
// Baked navigation meshes kept for the next load of the same geometry: Detour's tile data, as it is
// before a mesh loads it, under a key that hashes everything a bake reads (the triangles, the links,
// the settings and the build recipe). Kept in memory for the rest of the process and in one file per
// key under the data folder's "navmesh" folder, so that a later run does not bake either. A file is
// read only when its size, magic, format version, key and checksum all match and the tile inside
// keeps every index within its arrays; anything else is ignored (logged) and baked again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// A 64-bit hash of byte runs, for cache keys and checksums (not against a deliberate collision).
class ByteHash {
 public:
  void Add(const void* data, size_t size);
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  uint64_t value() const;

 private:
  uint64_t state_ = 0x243f6a8885a308d3ull;
  uint64_t length_ = 0;
};

class NavMeshCache {
 public:
  using Tile = std::shared_ptr<const std::vector<uint8_t>>;

  /// The tile kept under `key`: from memory, else from its file (then kept in memory too). Null when
  /// neither has a sound one.
  static Tile Find(uint64_t key);
  /// Keeps `tile` under `key` in memory and writes its file; a failed write is logged and the tile is
  /// still returned.
  static Tile Store(uint64_t key, std::vector<uint8_t> tile);
  /// Where the file for `key` lives in the current data folder.
  static std::string FilePath(uint64_t key);
  /// Drops the tiles kept in memory (tests: the next Find reads the file).
  static void ForgetMemory();

  /// The file's bytes for a tile, and the tile back out of them (empty when they are not a sound file
  /// for `key`).
  static std::vector<uint8_t> Encode(uint64_t key, std::span<const uint8_t> tile);
  static std::vector<uint8_t> Decode(uint64_t key, std::span<const uint8_t> file);
  /// True when `tile` is one whole Detour tile of the shape our bake makes, whose every index (vertices,
  /// neighbours, detail triangles, bounding-volume tree, links) stays inside its arrays and whose
  /// numbers are finite: what Detour itself never checks before it follows them.
  static bool IsSoundTile(std::span<const uint8_t> tile);
};

}  // namespace engine
