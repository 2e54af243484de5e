#include "service/protocol/reply_cache.h"

#include "service/db/database.h"

bool CReplyCache::Find(const std::string& key, std::string* text, uint64_t* generation) {
  *generation = db_.Generation(table_);
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.generation != *generation) return false;
  *text = it->second.text;
  return true;
}

void CReplyCache::Store(const std::string& key, uint64_t generation, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (entries_.size() >= capacity_ && !entries_.count(key)) entries_.clear();
  entries_[key] = SEntry{generation, text};
}
