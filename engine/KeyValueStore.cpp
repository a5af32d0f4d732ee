#include "engine/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdio>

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
  bool BindText(int index, std::string_view text) {
    return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::unique_ptr<KeyValueStore>& InstanceSlot() {
  static std::unique_ptr<KeyValueStore> instance;
  return instance;
}

}  // namespace

KeyValueStore::KeyValueStore(const std::string& path) {
  if (Open(path)) return;
  // The file is damaged or is not a database: start again with an empty one.
  Close();
  wasReset_ = true;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  if (Open(path)) return;
  // Not even a new file can be made there (a read-only folder): keep the values in memory only.
  Close();
  Open(":memory:");
}

KeyValueStore::~KeyValueStore() { Close(); }

bool KeyValueStore::Open(const std::string& path) {
  path_ = path;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
  sqlite3_busy_timeout(db_, 1000);
  if (!Exec(db_, kSchema)) return false;
  // quick_check reads every page, so a damaged file is found now rather than on some later read.
  Statement check(db_, "PRAGMA quick_check");
  if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
  const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
  return verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
}

void KeyValueStore::Close() {
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

KeyValueStore& KeyValueStore::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) slot = std::make_unique<KeyValueStore>(Storage::DataFolder() + "/" + std::string(kFileName));
  return *slot;
}

void KeyValueStore::CloseInstance() { InstanceSlot().reset(); }

std::optional<KeyValueStore::Value> KeyValueStore::LookupStored(std::string_view key) const {
  Statement q(db_, "SELECT kind, value FROM kv WHERE key = ?1");
  if (!q || !q.BindText(1, key) || sqlite3_step(q.get()) != SQLITE_ROW) return std::nullopt;
  switch (sqlite3_column_int(q.get(), 0)) {
    case kInt:
      return Value{static_cast<int32_t>(sqlite3_column_int64(q.get(), 1))};
    case kFloat:
      return Value{static_cast<float>(sqlite3_column_double(q.get(), 1))};
    case kText: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1));
      return Value{std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(q.get(), 1)))};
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

bool KeyValueStore::Save() {
  if (!deleteAllPending_ && pending_.empty()) return true;
  if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
  bool ok = true;
  if (deleteAllPending_) ok = Exec(db_, "DELETE FROM kv");
  Statement put(db_, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)");
  Statement erase(db_, "DELETE FROM kv WHERE key = ?1");
  ok = ok && put && erase;
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* s = value ? put.get() : erase.get();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    ok = sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    if (ok && value) {
      if (const auto* i = std::get_if<int32_t>(&*value)) {
        ok = sqlite3_bind_int(s, 2, kInt) == SQLITE_OK && sqlite3_bind_int64(s, 3, *i) == SQLITE_OK;
      } else if (const auto* f = std::get_if<float>(&*value)) {
        ok = sqlite3_bind_int(s, 2, kFloat) == SQLITE_OK && sqlite3_bind_double(s, 3, *f) == SQLITE_OK;
      } else {
        const std::string& t = std::get<std::string>(*value);
        ok = sqlite3_bind_int(s, 2, kText) == SQLITE_OK &&
             sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
      }
    }
    ok = ok && sqlite3_step(s) == SQLITE_DONE;
  }
  if (!ok || !Exec(db_, "COMMIT")) {
    Exec(db_, "ROLLBACK");
    return false;
  }
  pending_.clear();
  deleteAllPending_ = false;
  return true;
}

}  // namespace engine
