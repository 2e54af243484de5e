#pragma once
// Replies kept while the tables they were read from have not changed: an entry
// holds the tables' generation (the sum of their CDatabase::Generation) taken
// before anything was read, and counts only while that is still their generation.
// Generations only grow, so an equal sum means that none of the tables changed.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CDatabase;

class CReplyCache {
 public:
  CReplyCache(CDatabase& db, std::vector<std::string> tables, size_t capacity = 256)
      : db_(db), tables_(std::move(tables)), capacity_(capacity) {}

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
  const std::vector<std::string> tables_;
  const size_t capacity_;
  std::mutex mutex_;
  std::unordered_map<std::string, SEntry> entries_;
};
