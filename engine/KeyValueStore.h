#pragma once
// Small named values (whole numbers, decimals, texts) kept in an SQLite file in the data folder.
// Writes are held in memory and visible to reads at once; Save() writes them all in one
// transaction. A damaged or unreadable file is replaced by an empty store instead of failing.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class KeyValueStore {
 public:
  /// File name of the process-wide store inside the data folder.
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  /// Opens (or creates) the store in the SQLite file at `path`.
  explicit KeyValueStore(const std::string& path);
  /// Drops writes not yet saved (as a crash would); call Save() to keep them.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// The process-wide store, <data folder>/prefs.sqlite3, opened on first use.
  static KeyValueStore& Instance();
  /// Closes the process-wide store (unsaved writes are dropped); the next Instance() opens it
  /// again, in the data folder then set.
  static void CloseInstance();

  /// The value under `key`, or `fallback` when there is none or it is of another kind.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  /// True when some value is stored under `key`.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  /// Writes every pending change in one transaction; false (changes kept pending) when that fails.
  bool Save();

  /// True when the file was unreadable at opening and was replaced by an empty store.
  bool WasReset() const { return wasReset_; }
  /// Path of the file (":memory:" when even a new file could not be created).
  const std::string& Path() const { return path_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  std::optional<Value> Lookup(std::string_view key) const;
  std::optional<Value> LookupStored(std::string_view key) const;
  bool Open(const std::string& path);
  void Close();

  sqlite3* db_ = nullptr;
  std::string path_;
  bool wasReset_ = false;
  bool deleteAllPending_ = false;
  std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: deleted
};

}  // namespace engine
