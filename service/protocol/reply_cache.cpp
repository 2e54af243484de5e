#include "service/protocol/reply_cache.h"

#include "service/db/database.h"

uint64_t CReplyCache::Generation() const {
  uint64_t generation = 0;
  for (const std::string& table : tables_) generation += db_.Generation(table);
  return generation;
}

CReplyCache::Text CReplyCache::FindOrRead(const std::string& key, const std::function<Text()>& read) {
  uint64_t generation = 0;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      generation = Generation();
      if (entries_.size() >= capacity_ && !entries_.count(key)) entries_.clear();
      SEntry& entry = entries_[key];
      if (entry.text && entry.generation == generation) return entry.text;
      if (!entry.reading || entry.reading_generation != generation) {
        entry.reading = true;
        entry.reading_generation = generation;
        break;
      }
      read_done_.wait(lock);
    }
  }
  Text text;
  try {
    text = read();
  } catch (...) {
    Finish(key, generation, nullptr);
    throw;
  }
  Finish(key, generation, text);
  return text;
}

// Keeps the text read under the generation (none when the reading failed) and lets
// the callers that wait for it go on.
void CReplyCache::Finish(const std::string& key, uint64_t generation, const Text& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  SEntry& entry = entries_[key];
  if (text && generation >= entry.generation) {
    entry.text = text;
    entry.generation = generation;
  }
  if (entry.reading && entry.reading_generation == generation) entry.reading = false;
  read_done_.notify_all();
}
