#pragma once
// Small named values (whole numbers, decimals, texts) kept in an SQLite file in the data folder.
// Writes are held in memory and visible to reads at once; Save() writes them all in one
// transaction, and so does closing the store. A damaged file, or one that is not a database, is set
// aside as "<file>.damaged" and replaced by an empty store; a file another connection holds locked
// is waited for (the busy time-out) and never replaced: its values stay, and a Save that could not
// get through says why and keeps the writes pending for the next one.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Why the store could not write its pending values.
enum class KeyValueError {
  None,
  Busy,         ///< another connection held the file locked for longer than the busy time-out
  ReadOnly,     ///< the file or its folder cannot be written
  DiskFull,     ///< no space left on the device
  Unavailable,  ///< the file cannot be opened or created
  Damaged,      ///< the file turned out damaged and could not be set aside
  Other,
};

/// The outcome of KeyValueStore::Save(): true on success; else the reason and the library's text.
struct KeyValueSaveResult {
  KeyValueError error = KeyValueError::None;
  std::string message;  ///< empty on success; "Disk full" for a full disk
  explicit operator bool() const { return error == KeyValueError::None; }
};

class KeyValueStore {
 public:
  /// File name of the process-wide store inside the data folder.
  static constexpr std::string_view kFileName = "prefs.sqlite3";
  /// Suffix of a damaged file set aside (its journals keep their own suffixes after it).
  static constexpr std::string_view kDamagedSuffix = ".damaged";
  /// How long an operation waits for another connection's lock, milliseconds.
  static constexpr int kBusyTimeoutMs = 1000;

  /// Opens (or creates) the store in the SQLite file at `path`.
  explicit KeyValueStore(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs);
  /// Saves the pending writes (a failure is logged), then closes the file.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// The process-wide store, <data folder>/prefs.sqlite3, opened on first use.
  static KeyValueStore& Instance();
  /// Saves the process-wide store's pending writes when it is open (it is not opened for this).
  static KeyValueSaveResult SaveInstance();
  /// Saves and closes the process-wide store; the next Instance() opens it again, in the data folder
  /// then set.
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
  /// Writes every pending change in one transaction. On failure the changes stay pending (and
  /// readable) and the result says why.
  KeyValueSaveResult Save();
  /// True while writes wait for a Save.
  bool HasUnsavedChanges() const { return deleteAllPending_ || !pending_.empty(); }

  /// True when the file was damaged at opening, was set aside and replaced by an empty store.
  bool WasReset() const { return wasReset_; }
  /// Path of the file.
  const std::string& Path() const { return path_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  enum class Opened { Ready, Damaged, Unavailable };

  std::optional<Value> Lookup(std::string_view key) const;
  std::optional<Value> LookupStored(std::string_view key) const;
  Opened Open();
  Opened Reopen();
  Opened Classify(int code);
  void SetAside();
  static KeyValueSaveResult Failure(int code, std::string message);
  void Close();

  sqlite3* db_ = nullptr;
  mutable sqlite3_stmt* lookup_ = nullptr;  // the read of one value, prepared on first use
  std::string path_;
  int busyTimeoutMs_ = kBusyTimeoutMs;
  bool ready_ = false;    // the table exists and the file passed its check
  bool wasReset_ = false;
  int openCode_ = 0;       // the library's result code of the last failed opening (0: none)
  std::string openError_;  // and its text
  bool deleteAllPending_ = false;
  std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: deleted
};

}  // namespace engine
