#include "service/protocol/reply_cache.h"

#include "service/db/database.h"

CReplyCache::Text CReplyCache::Find(const std::string& key, uint64_t* generation) {
  *generation = 0;
  for (const std::string& table : tables_) *generation += db_.Generation(table);
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.generation != *generation) return nullptr;
  return it->second.text;
}

void CReplyCache::Store(const std::string& key, uint64_t generation, Text text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (entries_.size() >= capacity_ && !entries_.count(key)) entries_.clear();
  entries_[key] = SEntry{generation, std::move(text)};
}
