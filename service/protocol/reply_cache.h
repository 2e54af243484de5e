#pragma once
// Reply bodies kept while the table they were read from has not changed: an entry
// holds the table's generation (CDatabase::Generation) taken before it was read,
// and counts only while that is still the table's generation.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class CDatabase;

class CReplyCache {
 public:
  CReplyCache(CDatabase& db, std::string table, size_t capacity = 256)
      : db_(db), table_(std::move(table)), capacity_(capacity) {}

  using Text = std::shared_ptr<const std::string>;

  // The kept text when it is current. Otherwise null, with the generation to store
  // a freshly read text under.
  Text Find(const std::string& key, uint64_t* generation);
  void Store(const std::string& key, uint64_t generation, Text text);

 private:
  struct SEntry {
    uint64_t generation = 0;
    Text text;
  };
  CDatabase& db_;
  const std::string table_;
  const size_t capacity_;
  std::mutex mutex_;
  std::unordered_map<std::string, SEntry> entries_;
};
