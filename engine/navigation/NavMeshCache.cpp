/*
 * Keeps baked navigation tiles in two layers, a small table in process memory behind a mutex and
 * one file per key on disk. A lookup tries the table, then reads, decodes and checks the file, and
 * puts a sound tile back into the table; storing fills the table first and writes the file after.
 * Encoding and decoding mirror each other around a fixed header, and decoding ends with a walk
 * over the tile's structure. The lock covers table access but not file work, so two threads that
 * miss the same key may both read its file, and the later one replaces the earlier entry.
 */
#include "engine/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/Log.h"
#include "engine/Storage.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'O', 'M', 'B', 'N', 'A', 'V', 'M', '1'};
// Raise this when the layout of FileHeader changes: Decode refuses any other number, so older
// files are baked again instead of being misread.
constexpr uint32_t kFormatVersion = 1;
constexpr size_t kMaxFileBytes = 64u << 20;  // far above any tile a scene bakes
// What the process keeps: the scenes of a run, with room to spare.
constexpr size_t kMaxKeptTiles = 16;
constexpr size_t kMaxKeptBytes = 32u << 20;

// The file: magic, format version, Detour's tile version, key, tile size, tile checksum, tile.
struct FileHeader {
  char magic[8];
  uint32_t format;
  uint32_t detourVersion;
  uint64_t key;
  uint64_t tileSize;
  uint64_t checksum;
};
// 8 + 4 + 4 + 8 + 8 + 8 = 40, so there is no padding and the struct can be copied to and from the
// file as raw bytes. The numbers are stored in the machine's own byte order.
static_assert(sizeof(FileHeader) == 40);

uint64_t Checksum(std::span<const uint8_t> bytes) {
  ByteHash h;
  h.Add(bytes.data(), bytes.size());
  return h.value();
}

// Each step can be undone (a shift-xor or a multiplication by an odd number), so two different
// inputs never give the same output.
uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return x;
}

struct Kept {
  uint64_t key = 0;
  NavMeshCache::Tile tile;
  uint64_t lastUse = 0;
};

// Get and Put do not lock; the caller holds `mutex` around them.
struct Memory {
  std::mutex mutex;
  std::vector<Kept> tiles;
  // Serves as a clock: each Get that finds a tile and each Put takes the next number, so a larger
  // lastUse means more recent.
  uint64_t uses = 0;

  NavMeshCache::Tile Get(uint64_t key) {
    for (Kept& k : tiles) {
      if (k.key == key) {
        k.lastUse = ++uses;
        return k.tile;
      }
    }
    return nullptr;
  }
  void Put(uint64_t key, NavMeshCache::Tile tile) {
    // Dropping the old entry first keeps a key to one entry, so its bytes are not counted twice
    // below.
    std::erase_if(tiles, [&](const Kept& k) { return k.key == key; });
    tiles.push_back({key, std::move(tile), ++uses});
    // The least recently used go first, never the one just put.
    auto bytes = [&] {
      size_t n = 0;
      for (const Kept& k : tiles) n += k.tile->size();
      return n;
    };
    // The entry just put has the highest lastUse, so min_element cannot pick it while another
    // remains. Tiles of 20 and 15 MiB together pass the 32 MiB limit and the older goes; a single
    // 40 MiB tile stays.
    while (tiles.size() > 1 && (tiles.size() > kMaxKeptTiles || bytes() > kMaxKeptBytes)) {
      tiles.erase(std::min_element(tiles.begin(), tiles.end(),
                                   [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; }));
    }
  }
};

Memory& TheMemory() {
  static Memory memory;
  return memory;
}

template <typename T>
T ReadAt(std::span<const uint8_t> bytes, size_t offset) {
  // Copied out because an offset into a byte span promises no alignment for T. The caller must
  // already know that offset + sizeof(T) lies within the span.
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
constexpr size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

bool Finite(std::span<const uint8_t> bytes, size_t offset, size_t floats) {
  for (size_t i = 0; i < floats; ++i) {
    if (!std::isfinite(ReadAt<float>(bytes, offset + i * sizeof(float)))) return false;
  }
  return true;
}

}  // namespace

// Splitting a run can change the hash: four bytes and then four more are mixed as two padded
// tails, while eight at once are one word. Both sides of a comparison must add their data in the
// same pieces.
void ByteHash::Add(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  length_ += size;
  while (size >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    state_ = Mix(state_ ^ word);
    p += 8;
    size -= 8;
  }
  if (size > 0) {
    uint64_t word = 0;
    std::memcpy(&word, p, size);
    // A tail holds 1 to 7 bytes, at most 56 bits, so its size at bit 59 and up never overlaps the
    // data. It tells a tail apart from the same tail with a zero byte added.
    state_ = Mix(state_ ^ word ^ (static_cast<uint64_t>(size) << 59));
  }
}

uint64_t ByteHash::value() const { return Mix(state_ ^ length_); }

std::string NavMeshCache::FilePath(uint64_t key) {
  char name[32];
  // The key is padded to 16 hex digits, so 255 gives 00000000000000ff.tile: 21 characters and the
  // terminator, which fit in 32.
  std::snprintf(name, sizeof name, "%016llx.tile", static_cast<unsigned long long>(key));
  return Storage::DataFolder() + "/navmesh/" + name;
}

void NavMeshCache::ForgetMemory() {
  Memory& m = TheMemory();
  std::lock_guard lock(m.mutex);
  m.tiles.clear();
}

NavMeshCache::Tile NavMeshCache::Find(uint64_t key) {
  Memory& m = TheMemory();
  {
    std::lock_guard lock(m.mutex);
    if (Tile tile = m.Get(key)) return tile;
  }
  const std::string path = FilePath(key);
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return nullptr;  // not baked here yet
  std::vector<uint8_t> file;
  // Checked before reading, so an oversized file is never loaded into memory.
  if (size > kMaxFileBytes) {
    Log::Warning("Navigation cache ", path, " is too large; baking again");
    return nullptr;
  }
  if (FileStatus status = Storage::ReadAll(path, file)) {
    Log::Warning("Navigation cache: ", status->message, "; baking again");
    return nullptr;
  }
  std::vector<uint8_t> tile = Decode(key, file);
  // Empty can stand for a refusal because a sound tile holds at least a dtMeshHeader.
  if (tile.empty()) {
    Log::Warning("Navigation cache ", path, " is damaged or out of date; baking again");
    return nullptr;
  }
  auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(tile));
  std::lock_guard lock(m.mutex);
  m.Put(key, kept);
  return kept;
}

NavMeshCache::Tile NavMeshCache::Store(uint64_t key, std::vector<uint8_t> tile) {
  auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(tile));
  {
    Memory& m = TheMemory();
    std::lock_guard lock(m.mutex);
    // Kept before the file is written, so a Find in this process can succeed even if the disk
    // write fails.
    m.Put(key, kept);
  }
  const std::string path = FilePath(key);
  const std::string folder = path.substr(0, path.find_last_of('/'));
  FileStatus status = Storage::CreateFolders(folder);
  // Not flushed to the device: a file cut short by a power cut fails its checks and is baked again.
  if (!status) status = Storage::ReplaceAtomically(path, Encode(key, *kept), false);
  if (status) Log::Warning("Navigation cache not written: ", status->message);
  return kept;
}

std::vector<uint8_t> NavMeshCache::Encode(uint64_t key, std::span<const uint8_t> tile) {
  FileHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormatVersion;
  h.detourVersion = DT_NAVMESH_VERSION;
  h.key = key;
  h.tileSize = tile.size();
  h.checksum = Checksum(tile);
  std::vector<uint8_t> file(sizeof h + tile.size());
  std::memcpy(file.data(), &h, sizeof h);
  if (!tile.empty()) std::memcpy(file.data() + sizeof h, tile.data(), tile.size());
  return file;
}

std::vector<uint8_t> NavMeshCache::Decode(uint64_t key, std::span<const uint8_t> file) {
  if (file.size() < sizeof(FileHeader)) return {};
  const auto h = ReadAt<FileHeader>(file, 0);
  // The size test above keeps the subtraction from wrapping. Comparing the stored key refuses a
  // file that was copied or renamed to another key's name.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormatVersion ||
      h.detourVersion != static_cast<uint32_t>(DT_NAVMESH_VERSION) || h.key != key ||
      h.tileSize != file.size() - sizeof h) {
    return {};
  }
  std::span<const uint8_t> tile = file.subspan(sizeof h);
  if (Checksum(tile) != h.checksum || !IsSoundTile(tile)) return {};
  return {tile.begin(), tile.end()};
}

// Works in stages, each making the next one's reads stay in bounds: the header's counts, the
// section sizes they imply, then the contents.
bool NavMeshCache::IsSoundTile(std::span<const uint8_t> tile) {
  if (tile.size() < sizeof(dtMeshHeader)) return false;
  const auto h = ReadAt<dtMeshHeader>(tile, 0);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  // One tile at the grid's origin, as the bake packs it.
  if (h.x != 0 || h.y != 0 || h.layer != 0) return false;
  // The cap also keeps the size sums below far from overflowing a 64-bit size_t.
  constexpr int kMaxCount = 1 << 20;
  for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                h.bvNodeCount, h.offMeshConCount}) {
    if (n < 0 || n > kMaxCount) return false;
  }
  // Ground polygons first, then one per link; a detail mesh for each ground polygon; a tree over them.
  if (h.polyCount == 0 || h.vertCount == 0 || h.maxLinkCount == 0 || h.bvNodeCount == 0) return false;
  // With 10 polygons and 3 links, ground is 7: the links must start at polygon 7, and there must
  // be 7 detail meshes.
  const int ground = h.polyCount - h.offMeshConCount;
  if (ground <= 0 || h.offMeshBase != ground || h.detailMeshCount != ground) return false;

  size_t at = Align4(sizeof(dtMeshHeader));
  // Returns where a section starts and moves `at` past it. The calls must follow the order in
  // which Detour lays out its arrays.
  auto section = [&](size_t bytes) {
    const size_t start = at;
    at += Align4(bytes);
    return start;
  };
  const auto count = [](int n) { return static_cast<size_t>(n); };
  const size_t verts = section(count(h.vertCount) * 3 * sizeof(float));
  const size_t polys = section(count(h.polyCount) * sizeof(dtPoly));
  section(count(h.maxLinkCount) * sizeof(dtLink));
  const size_t details = section(count(h.detailMeshCount) * sizeof(dtPolyDetail));
  const size_t detailVerts = section(count(h.detailVertCount) * 3 * sizeof(float));
  const size_t detailTris = section(count(h.detailTriCount) * 4);
  const size_t tree = section(count(h.bvNodeCount) * sizeof(dtBVNode));
  const size_t links = section(count(h.offMeshConCount) * sizeof(dtOffMeshConnection));
  // An exact match refuses both a short tile and trailing bytes, and puts the reads below inside
  // the tile.
  if (at != tile.size()) return false;

  const float bounds[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor,
                          h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2]};
  for (float f : bounds) {
    if (!std::isfinite(f)) return false;
  }
  if (!(h.bvQuantFactor > 0)) return false;
  for (int axis = 0; axis < 3; ++axis) {
    // The tree's boxes are quantised to 16 bits over the tile's box.
    if (!(h.bmin[axis] <= h.bmax[axis]) || h.bvQuantFactor * (h.bmax[axis] - h.bmin[axis]) > 65535.0f) return false;
  }
  if (!Finite(tile, verts, count(h.vertCount) * 3) || !Finite(tile, detailVerts, count(h.detailVertCount) * 3)) {
    return false;
  }

  for (int i = 0; i < h.polyCount; ++i) {
    const auto p = ReadAt<dtPoly>(tile, polys + count(i) * sizeof(dtPoly));
    const bool isLink = i >= ground;
    if (p.getType() != (isLink ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND)) return false;
    // Must come before the loop, since verts and neis have room for DT_VERTS_PER_POLYGON entries.
    if (isLink ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)) return false;
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return false;
      const unsigned short nei = p.neis[j];
      // 0: a wall; DT_EXT_LINK: an edge of the tile (no tile next to it); else a ground polygon + 1.
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei > ground) return false;
    }
    if (isLink) continue;
    const auto d = ReadAt<dtPolyDetail>(tile, details + count(i) * sizeof(dtPolyDetail));
    // Added in 64 bits because a 32-bit sum could wrap: 4294967295 + 2 would become 1 and pass.
    if (uint64_t{d.vertBase} + d.vertCount > count(h.detailVertCount) ||
        uint64_t{d.triBase} + d.triCount > count(h.detailTriCount)) {
      return false;
    }
    for (size_t t = d.triBase; t < size_t{d.triBase} + d.triCount; ++t) {
      for (size_t k = 0; k < 3; ++k) {
        // The polygon's own vertices come first, then its detail vertices: with 4 and 2 of them, 0
        // to 5 are accepted. The fourth byte of a triangle holds flags, so it is not tested as an
        // index.
        if (tile[detailTris + t * 4 + k] >= p.vertCount + d.vertCount) return false;
      }
    }
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const auto node = ReadAt<dtBVNode>(tile, tree + count(i) * sizeof(dtBVNode));
    // A leaf names a ground polygon; any other node how many nodes to skip past its subtree.
    if (node.i >= 0 ? node.i >= ground : node.i < -h.bvNodeCount) return false;
  }
  for (int i = 0; i < h.offMeshConCount; ++i) {
    const auto con = ReadAt<dtOffMeshConnection>(tile, links + count(i) * sizeof(dtOffMeshConnection));
    // Detour finds a connection by its polygon's distance from offMeshBase, so both lists must run
    // in the same order.
    if (con.poly != ground + i) return false;
    for (float f : con.pos) {
      if (!std::isfinite(f)) return false;
    }
    if (!std::isfinite(con.rad) || con.rad < 0) return false;
  }
  return true;
}

}  // namespace engine
