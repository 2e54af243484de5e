#pragma once
// Replies kept while the tables they were read from have not changed: an entry
// holds the tables' generation (the sum of their CDatabase::Generation) taken
// before anything was read, and counts only while that is still their generation.
// Generations only grow, so an equal sum means that none of the tables changed.
#include <condition_variable>
#include <cstdint>
#include <functional>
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

  // The kept text of the key when it is current; otherwise the text that read
  // returns, which is kept. The generation is taken before read runs, so read must
  // begin its reading afterwards (a text read from an older snapshot is never kept
  // as current). While one caller reads a key, the others that ask for it wait and
  // take its text rather than read it again; they read it themselves if read throws.
  Text FindOrRead(const std::string& key, const std::function<Text()>& read);

 private:
  struct SEntry {
    uint64_t generation = 0;
    Text text;
    bool reading = false;  // a caller reads the text of reading_generation
    uint64_t reading_generation = 0;
  };
  uint64_t Generation() const;
  void Finish(const std::string& key, uint64_t generation, const Text& text);

  CDatabase& db_;
  const std::vector<std::string> tables_;
  const size_t capacity_;
  std::mutex mutex_;
  std::condition_variable read_done_;
  std::unordered_map<std::string, SEntry> entries_;
};
