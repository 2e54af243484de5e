#pragma once
// Storage in one SQLite file. Each worker thread leases its own connection from a
// pool; the file runs in WAL mode so that readers never wait for the writer, and
// writers of this process take one lock so that they never meet SQLite's busy wait.
// Every statement binds its values as parameters.
#include <cstdint>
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
  friend class CTransaction;
  static void OnRowChange(void* self, int op, const char* database, const char* table, long long row);
  // Tables with rows changed since the current transaction began.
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

  // How many committed transactions have changed rows of the table, for caches of
  // what is read from it. Changes count once their transaction has committed
  // through CTransaction.
  uint64_t Generation(const std::string& table);

 private:
  friend class CTransaction;
  void CountChanges(const std::set<std::string>& tables);
  std::string path_;
  std::mutex generation_mutex_;
  std::unordered_map<std::string, uint64_t> generations_;
  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<CConnection>> idle_;
  std::mutex write_mutex_;
};

// One transaction on a leased connection. A write transaction holds the process's
// write lock and starts immediately; it is rolled back unless committed.
class CTransaction {
 public:
  enum EKind { Read, Write };
  CTransaction(CDatabase& db, CConnection& conn, EKind kind);
  ~CTransaction();
  void Commit();

 private:
  CDatabase& db_;
  CConnection& conn_;
  std::unique_lock<std::mutex> write_lock_;
  bool open_ = false;
};
