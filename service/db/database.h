#pragma once
// Storage in one SQLite file. Each worker thread leases its own connection from a
// pool for reading; the file runs in WAL mode so that readers never wait for the
// writer. Writes of this process queue for one connection of their own and are
// committed in groups (CDatabase::Write), so that they never meet SQLite's busy wait
// and share the cost of a commit. Every statement binds its values as parameters.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class CConnection {
 public:
  explicit CConnection(const std::string& path);
  ~CConnection();
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;

  // Runs SQL text without parameters (schema scripts, transaction control).
  void Exec(const char* sql);
  int64_t LastInsertId() const;
  int Changes() const;
  sqlite3* Handle() const { return db_; }

 private:
  friend class CStatement;
  friend class CDatabase;
  static void OnRowChange(void* self, int op, const char* database, const char* table, long long row);
  // Tables with rows changed since the current write transaction began.
  std::set<std::string> changed_tables_;
  struct SCached {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
  };
  // A prepared statement for the text, reused while it is not in use elsewhere.
  sqlite3_stmt* Acquire(const char* sql, bool* cached);
  void Release(const char* sql, sqlite3_stmt* stmt, bool cached);

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, SCached> cache_;
};

class CStatement {
 public:
  CStatement(CConnection& conn, const char* sql);
  ~CStatement();
  CStatement(const CStatement&) = delete;
  CStatement& operator=(const CStatement&) = delete;

  template <typename... A>
  CStatement& Bind(const A&... args) {
    int index = 1;
    (BindOne(index++, args), ...);
    return *this;
  }
  // Steps once; true while a row is ready.
  bool Next();
  // Steps to the end, for statements without rows.
  void Run();

  int64_t Int(int col) const;
  double Real(int col) const;
  std::string Text(int col) const;
  bool IsNull(int col) const;
  int Columns() const;

 private:
  template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  void BindOne(int index, T value) {
    BindInteger(index, static_cast<int64_t>(value));
  }
  void BindInteger(int index, int64_t value);
  void BindOne(int index, double value);
  void BindOne(int index, const std::string& value);
  void BindOne(int index, const char* value) { BindOne(index, std::string(value)); }
  void BindOne(int index, std::nullptr_t);
  void BindOne(int index, const std::optional<int64_t>& value);
  void Check(int rc) const;

  CConnection& conn_;
  const char* sql_;
  sqlite3_stmt* stmt_ = nullptr;
  bool cached_ = false;
};

class CDatabase {
 public:
  // Opens (creating when missing) and brings the schema up to date.
  explicit CDatabase(std::string path);
  ~CDatabase();

  // A connection that belongs to the caller until the lease ends.
  class CLease {
   public:
    CLease(CDatabase& db, std::unique_ptr<CConnection> conn) : db_(&db), conn_(std::move(conn)) {}
    CLease(CLease&&) = default;
    ~CLease();
    CConnection& operator*() const { return *conn_; }
    CConnection* operator->() const { return conn_.get(); }

   private:
    CDatabase* db_;
    std::unique_ptr<CConnection> conn_;
  };
  CLease Lease();
  const std::string& Path() const { return path_; }

  // Runs the work in a write transaction and returns once that has committed; throws
  // what the work threw (its changes undone) or the failure of the commit. Writes
  // that arrive while one runs queue in order and then run on one thread as a group,
  // each in a savepoint of its own (one that throws leaves the others' changes),
  // and commit together. The work must not call Write.
  void Write(const std::function<void(CConnection&)>& work);

  // How many committed transactions have changed rows of the table, for caches of
  // what is read from it. Changes count once their transaction has committed.
  uint64_t Generation(const std::string& table);

 private:
  struct SWriter;
  // Runs the queued writes of one group and commits them; sets each one's outcome.
  void WriteGroup(const std::vector<SWriter*>& group);
  void CountChanges(const std::set<std::string>& tables);
  std::string path_;
  std::mutex generation_mutex_;
  std::unordered_map<std::string, uint64_t> generations_;
  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<CConnection>> idle_;
  // The connection that writes; used by the first writer of the queue only.
  std::unique_ptr<CConnection> writer_;
  std::mutex queue_mutex_;
  std::deque<SWriter*> queue_;
};

// A read transaction on a leased connection: one snapshot of the data for its
// lifetime.
class CReadTransaction {
 public:
  explicit CReadTransaction(CConnection& conn);
  ~CReadTransaction();
  CReadTransaction(const CReadTransaction&) = delete;
  CReadTransaction& operator=(const CReadTransaction&) = delete;

 private:
  CConnection& conn_;
};
