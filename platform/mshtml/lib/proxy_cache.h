#pragma once
// The one-object-per-process table of windows and documents. A proxy is registered under
// its key while it lives and leaves the table (under the table's lock) before it is
// deleted; a lookup hands out a reference only to a proxy whose count has not reached zero.
#include <map>
#include <mutex>
#include <string>

namespace vl_mshtml {

template <class T>
class CProxyCache {
 public:
  // The live proxy of `key` with one more reference (T::TryAddRef), or null.
  T* Find(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && it->second->TryAddRef() ? it->second : nullptr;
  }
  void Add(const std::string& key, T* proxy) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[key] = proxy;
  }
  void Remove(const std::string& key, T* proxy) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second == proxy) entries_.erase(it);
  }

 private:
  std::mutex mutex_;
  std::map<std::string, T*> entries_;
};

}  // namespace vl_mshtml
