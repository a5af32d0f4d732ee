#include "engine/KeyValueStore.h"

#include <sqlite3.h>

#include <cstring>

#include "engine/Log.h"
#include "engine/Storage.h"

namespace engine {
namespace {

// Kinds as stored in the `kind` column.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

const char* const kSchema = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::unique_ptr<KeyValueStore>& InstanceSlot() {
  static std::unique_ptr<KeyValueStore> instance;
  return instance;
}

// Result codes that mean the file itself is bad, not that it is out of reach for now.
bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

KeyValueStore::KeyValueStore(const std::string& path, int busyTimeoutMs) : path_(path), busyTimeoutMs_(busyTimeoutMs) {
  Opened opened = Open();
  if (opened == Opened::Damaged) opened = Reopen();
  if (opened == Opened::Unavailable) {
    Log::Warning("Preferences file ", path_, " cannot be used (", openError_,
                 "); unsaved values are kept in memory until it can be written");
  }
}

KeyValueStore::~KeyValueStore() {
  if (HasUnsavedChanges()) {
    if (KeyValueSaveResult saved = Save(); !saved) Log::Error("Preferences not saved to ", path_, ": ", saved.message);
  }
  Close();
}

// Opens the file when it is not open yet, makes the table and checks the file. A lock held by
// another connection leaves the connection open (reads may still get through); the check is run
// again before the next write.
KeyValueStore::Opened KeyValueStore::Open() {
  if (!db_) {
    int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
      Opened kind = Classify(code);
      Close();
      return kind;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // A write-ahead log commits with one flush of the log instead of the rollback journal's several
    // (journal, journal header, file, folder); with full syncs each commit is as durable as before.
    // Where the log cannot be used (some file systems) the file stays in rollback mode.
    Exec(db_, "PRAGMA journal_mode=WAL");
    Exec(db_, "PRAGMA synchronous=FULL");
  }
  if (int code = Exec(db_, kSchema); code != SQLITE_OK) return Classify(code);
  // quick_check reads every page, so a damaged file is found now rather than on some later read.
  Statement check(db_, "PRAGMA quick_check");
  if (!check) return Classify(sqlite3_errcode(db_));
  int code = sqlite3_step(check.get());
  if (code != SQLITE_ROW) return Classify(code);
  const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
  if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
    openCode_ = SQLITE_CORRUPT;
    openError_ = verdict ? reinterpret_cast<const char*>(verdict) : "failed check";
    return Opened::Damaged;
  }
  ready_ = true;
  openCode_ = SQLITE_OK;
  openError_.clear();
  return Opened::Ready;
}

KeyValueStore::Opened KeyValueStore::Classify(int code) {
  openCode_ = code;
  openError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  return IsDamage(code) ? Opened::Damaged : Opened::Unavailable;
}

// The file is damaged or is not a database: it is kept beside the new one for a look later.
KeyValueStore::Opened KeyValueStore::Reopen() {
  Close();
  SetAside();
  if (Storage::Exists(path_)) {
    openCode_ = SQLITE_CORRUPT;
    openError_ = "the damaged file could not be set aside";
    return Opened::Unavailable;
  }
  wasReset_ = true;
  Log::Warning("Preferences file ", path_, " was damaged; kept as ", path_, kDamagedSuffix, ", starting empty");
  Opened opened = Open();
  return opened == Opened::Damaged ? Opened::Unavailable : opened;
}

void KeyValueStore::SetAside() {
  // The journals belong to the damaged file: left here, SQLite would play them into the new one.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    std::string from = path_ + suffix;
    if (!Storage::Exists(from)) continue;
    std::string to = path_ + std::string(kDamagedSuffix) + suffix;
    if (int error = Storage::Files().Rename(from, to)) {
      Log::Warning("Cannot move ", from, " to ", to, ": ", std::strerror(error));
      if (suffix[0] == '\0') return;  // the file stays, and its journals with it
    }
  }
}

void KeyValueStore::Close() {
  sqlite3_finalize(lookup_);
  lookup_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
  ready_ = false;
}

KeyValueStore& KeyValueStore::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) slot = std::make_unique<KeyValueStore>(Storage::DataFolder() + "/" + std::string(kFileName));
  return *slot;
}

KeyValueSaveResult KeyValueStore::SaveInstance() {
  auto& slot = InstanceSlot();
  return slot ? slot->Save() : KeyValueSaveResult{};
}

void KeyValueStore::CloseInstance() { InstanceSlot().reset(); }

std::optional<KeyValueStore::Value> KeyValueStore::LookupStored(std::string_view key) const {
  // The game reads values all the time: the query is prepared once for the connection, not per read.
  if (!lookup_ && db_) {
    if (sqlite3_prepare_v2(db_, "SELECT kind, value FROM kv WHERE key = ?1", -1, &lookup_, nullptr) != SQLITE_OK) {
      sqlite3_finalize(lookup_);
      lookup_ = nullptr;
    }
  }
  if (!lookup_) return std::nullopt;
  sqlite3_stmt* q = lookup_;
  // Reset on the way out, so that no read stays open between two calls.
  struct Reset {
    sqlite3_stmt* q;
    ~Reset() {
      sqlite3_reset(q);
      sqlite3_clear_bindings(q);
    }
  } reset{q};
  const int bound = sqlite3_bind_text(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (bound != SQLITE_OK || sqlite3_step(q) != SQLITE_ROW) return std::nullopt;
  switch (sqlite3_column_int(q, 0)) {
    case kInt:
      return Value{static_cast<int32_t>(sqlite3_column_int64(q, 1))};
    case kFloat:
      return Value{static_cast<float>(sqlite3_column_double(q, 1))};
    case kText: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
      return Value{std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(q, 1)))};
    }
    default:
      return std::nullopt;
  }
}

std::optional<KeyValueStore::Value> KeyValueStore::Lookup(std::string_view key) const {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (deleteAllPending_) return std::nullopt;
  return LookupStored(key);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t fallback) const {
  auto v = Lookup(key);
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  auto v = Lookup(key);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  auto v = Lookup(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(fallback);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) { pending_[std::string(key)] = Value{value}; }
void KeyValueStore::SetFloat(std::string_view key, float value) { pending_[std::string(key)] = Value{value}; }
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  pending_[std::string(key)] = Value{std::string(value)};
}

bool KeyValueStore::HasKey(std::string_view key) const { return Lookup(key).has_value(); }

void KeyValueStore::DeleteKey(std::string_view key) { pending_[std::string(key)] = std::nullopt; }

void KeyValueStore::DeleteAll() {
  pending_.clear();
  deleteAllPending_ = true;
}

KeyValueSaveResult KeyValueStore::Failure(int code, std::string message) {
  KeyValueSaveResult result;
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: result.error = KeyValueError::Busy; break;
    case SQLITE_READONLY:
    case SQLITE_PERM: result.error = KeyValueError::ReadOnly; break;
    case SQLITE_FULL: result.error = KeyValueError::DiskFull; break;
    case SQLITE_CANTOPEN: result.error = KeyValueError::Unavailable; break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: result.error = KeyValueError::Damaged; break;
    default: result.error = KeyValueError::Other; break;
  }
  result.message = result.error == KeyValueError::DiskFull ? "Disk full" : std::move(message);
  return result;
}

KeyValueSaveResult KeyValueStore::Save() {
  if (!HasUnsavedChanges()) return {};
  if (!ready_) {
    // The file was out of reach when opened (locked, or its folder missing): try again now.
    Opened opened = Open();
    if (opened == Opened::Damaged) opened = Reopen();
    if (opened != Opened::Ready) return Failure(openCode_, openError_);
  }
  if (int code = Exec(db_, "BEGIN IMMEDIATE"); code != SQLITE_OK) return Failure(code, sqlite3_errmsg(db_));
  int code = deleteAllPending_ ? Exec(db_, "DELETE FROM kv") : SQLITE_OK;
  Statement put(db_, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)");
  Statement erase(db_, "DELETE FROM kv WHERE key = ?1");
  if (code == SQLITE_OK && (!put || !erase)) code = sqlite3_errcode(db_);
  for (auto it = pending_.begin(); code == SQLITE_OK && it != pending_.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* s = value ? put.get() : erase.get();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    code = sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (code == SQLITE_OK && value) {
      if (const auto* i = std::get_if<int32_t>(&*value)) {
        code = sqlite3_bind_int(s, 2, kInt);
        if (code == SQLITE_OK) code = sqlite3_bind_int64(s, 3, *i);
      } else if (const auto* f = std::get_if<float>(&*value)) {
        code = sqlite3_bind_int(s, 2, kFloat);
        if (code == SQLITE_OK) code = sqlite3_bind_double(s, 3, *f);
      } else {
        const std::string& t = std::get<std::string>(*value);
        code = sqlite3_bind_int(s, 2, kText);
        if (code == SQLITE_OK) code = sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      }
    }
    if (code == SQLITE_OK) {
      code = sqlite3_step(s);
      if (code == SQLITE_DONE) code = SQLITE_OK;
    }
  }
  if (code == SQLITE_OK) code = Exec(db_, "COMMIT");
  if (code != SQLITE_OK) {
    KeyValueSaveResult failed = Failure(code, sqlite3_errmsg(db_));
    Exec(db_, "ROLLBACK");
    return failed;
  }
  pending_.clear();
  deleteAllPending_ = false;
  return {};
}

}  // namespace engine
