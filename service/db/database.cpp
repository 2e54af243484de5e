#include "service/db/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>

#include "service/db/schema.h"
#include "service/protocol/service_error.h"

namespace {

[[noreturn]] void ThrowStorage(sqlite3* db, const std::string& what) {
  throw CServiceError(SC_INTERNAL, "storage failed (" + what + "): " + (db ? sqlite3_errmsg(db) : "no database"));
}

}  // namespace

CConnection::CConnection(const std::string& path) {
  int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw CServiceError(SC_INTERNAL, "cannot open database " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 10000);
  sqlite3_update_hook(db_, &CConnection::OnRowChange, this);
  // WAL keeps readers apart from the writer; NORMAL keeps every committed write
  // through a crash of this process (only a power loss may drop the latest ones).
  Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

CConnection::~CConnection() {
  for (auto& entry : cache_) sqlite3_finalize(entry.second.stmt);
  sqlite3_close(db_);
}

void CConnection::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw CServiceError(SC_INTERNAL, "storage failed: " + message);
  }
}

void CConnection::OnRowChange(void* self, int, const char*, const char* table, long long) {
  static_cast<CConnection*>(self)->changed_tables_.insert(table);
}

int64_t CConnection::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int CConnection::Changes() const { return sqlite3_changes(db_); }

sqlite3_stmt* CConnection::Acquire(const char* sql, bool* cached) {
  SCached& entry = cache_[sql];
  if (entry.stmt && !entry.busy) {
    entry.busy = true;
    *cached = true;
    return entry.stmt;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    ThrowStorage(db_, "prepare");
  if (!entry.stmt) {
    entry.stmt = stmt;
    entry.busy = true;
    *cached = true;
  } else {
    *cached = false;  // the cached one is in use further up the stack
  }
  return stmt;
}

void CConnection::Release(const char* sql, sqlite3_stmt* stmt, bool cached) {
  if (!cached) {
    sqlite3_finalize(stmt);
    return;
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  cache_[sql].busy = false;
}

CStatement::CStatement(CConnection& conn, const char* sql) : conn_(conn), sql_(sql) {
  stmt_ = conn_.Acquire(sql, &cached_);
}

CStatement::~CStatement() { conn_.Release(sql_, stmt_, cached_); }

void CStatement::Check(int rc) const {
  if (rc != SQLITE_OK) ThrowStorage(conn_.db_, "bind");
}

void CStatement::BindInteger(int index, int64_t value) { Check(sqlite3_bind_int64(stmt_, index, value)); }

void CStatement::BindOne(int index, double value) { Check(sqlite3_bind_double(stmt_, index, value)); }

void CStatement::BindOne(int index, const std::string& value) {
  Check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
}

void CStatement::BindOne(int index, std::nullptr_t) { Check(sqlite3_bind_null(stmt_, index)); }

void CStatement::BindOne(int index, const std::optional<int64_t>& value) {
  if (value)
    BindInteger(index, *value);
  else
    BindOne(index, nullptr);
}

bool CStatement::Next() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  if (rc == SQLITE_CONSTRAINT) {
    std::string message = sqlite3_errmsg(conn_.db_);
    sqlite3_reset(stmt_);
    throw CServiceError(SC_CONFLICT, "the request breaks a rule of the stored data: " + message);
  }
  ThrowStorage(conn_.db_, "step");
}

void CStatement::Run() {
  while (Next()) {
  }
}

int64_t CStatement::Int(int col) const { return sqlite3_column_int64(stmt_, col); }

double CStatement::Real(int col) const { return sqlite3_column_double(stmt_, col); }

std::string CStatement::Text(int col) const {
  const unsigned char* text = sqlite3_column_text(stmt_, col);
  if (!text) return std::string();
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

bool CStatement::IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

int CStatement::Columns() const { return sqlite3_column_count(stmt_); }

CDatabase::CDatabase(std::string path) : path_(std::move(path)), writer_(std::make_unique<CConnection>(path_)) {
  MigrateSchema(*writer_);
  // Savepoints of a write group keep their undo pages in memory, never in a file.
  // The log is copied into the database file (with two flushes to disk) within the
  // commit that takes it past 4000 pages, not 1000: the pages that every write
  // changes (the ends of a table and its indexes) are copied once per 16 MB of
  // log instead of four times, and writers wait for a copy a quarter as often.
  writer_->Exec("PRAGMA temp_store=MEMORY; PRAGMA wal_autocheckpoint=4000");
}

CDatabase::~CDatabase() = default;

CDatabase::CLease CDatabase::Lease() {
  {
    std::lock_guard<std::mutex> lock(pool_mutex_);
    if (!idle_.empty()) {
      auto conn = std::move(idle_.back());
      idle_.pop_back();
      return CLease(*this, std::move(conn));
    }
  }
  auto conn = std::make_unique<CConnection>(path_);
  // Leased connections only read: every write goes through Write.
  conn->Exec("PRAGMA query_only=ON");
  return CLease(*this, std::move(conn));
}

CDatabase::CLease::~CLease() {
  if (!conn_) return;
  std::lock_guard<std::mutex> lock(db_->pool_mutex_);
  db_->idle_.push_back(std::move(conn_));
}

uint64_t CDatabase::Generation(const std::string& table) {
  std::lock_guard<std::mutex> lock(generation_mutex_);
  return generations_[table];
}

void CDatabase::CountChanges(const std::set<std::string>& tables) {
  std::lock_guard<std::mutex> lock(generation_mutex_);
  for (const std::string& table : tables) ++generations_[table];
}

struct CDatabase::SWriter {
  const std::function<void(CConnection&)>* work = nullptr;
  std::exception_ptr error;
  bool done = false;
  std::condition_variable wake;
};

namespace {

// The most writes one commit takes; the rest wait for the next.
constexpr size_t kMaxWriteGroup = 64;

}  // namespace

void CDatabase::Write(const std::function<void(CConnection&)>& work) {
  SWriter self;
  self.work = &work;
  std::unique_lock<std::mutex> lock(queue_mutex_);
  queue_.push_back(&self);
  self.wake.wait(lock, [&] { return self.done || queue_.front() == &self; });
  if (!self.done) {
    // First in the queue: this thread writes for the group that waits behind it.
    std::vector<SWriter*> group(queue_.begin(), queue_.begin() + std::min(queue_.size(), kMaxWriteGroup));
    lock.unlock();
    WriteGroup(group);
    lock.lock();
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(group.size()));
    for (SWriter* writer : group) {
      writer->done = true;
      writer->wake.notify_one();
    }
    if (!queue_.empty()) queue_.front()->wake.notify_one();
  }
  lock.unlock();
  if (self.error) std::rethrow_exception(self.error);
}

void CDatabase::WriteGroup(const std::vector<SWriter*>& group) {
  CConnection& conn = *writer_;
  conn.changed_tables_.clear();
  try {
    CStatement(conn, "BEGIN IMMEDIATE").Run();
    for (SWriter* writer : group) {
      CStatement(conn, "SAVEPOINT request").Run();
      try {
        (*writer->work)(conn);
        CStatement(conn, "RELEASE request").Run();
      } catch (...) {
        writer->error = std::current_exception();
        // SQLite ends the whole transaction on some failures (a full disk, I/O).
        if (sqlite3_get_autocommit(conn.db_))
          throw CServiceError(SC_INTERNAL, "storage failed: the write transaction was rolled back");
        CStatement(conn, "ROLLBACK TO request").Run();
        CStatement(conn, "RELEASE request").Run();
      }
    }
    CStatement(conn, "COMMIT").Run();
    CountChanges(conn.changed_tables_);
  } catch (...) {
    // Nothing of the group is kept: each write not failed on its own fails with this.
    std::exception_ptr error = std::current_exception();
    for (SWriter* writer : group)
      if (!writer->error) writer->error = error;
    if (!sqlite3_get_autocommit(conn.db_)) sqlite3_exec(conn.db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  conn.changed_tables_.clear();
}

CReadTransaction::CReadTransaction(CConnection& conn) : conn_(conn) { CStatement(conn_, "BEGIN").Run(); }

CReadTransaction::~CReadTransaction() {
  try {
    CStatement(conn_, "ROLLBACK").Run();
  } catch (const CServiceError&) {
    // Nothing to undo: a read transaction has no changes, and ending it does not fail.
  }
}
