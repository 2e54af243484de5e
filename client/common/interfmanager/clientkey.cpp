#include "client/common/interfmanager/clientkey.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "client/common/log/log.h"
#include "client/common/text/stringutil.h"
#include "platform/base/module.h"

namespace {

// What the key is read from: the variable's value, or the file with its identity and age.
std::string KeySource() {
  if (const char* value = std::getenv("VL_CLIENT_KEY"); value && *value) return std::string("env:") + value;
  std::string file = GetClientKeyFile();
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return "missing:" + file;
  return "file:" + file + ":" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
         std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

// The key, or FALSE with the reason (naming the source, never the key).
BOOL ReadClientKey(std::string& key, std::string* why) {
  std::string found;
  std::string source;
  if (const char* value = std::getenv("VL_CLIENT_KEY"); value && *value) {
    found = CTextUtil::Trim(value);
    source = "VL_CLIENT_KEY";
  } else {
    source = GetClientKeyFile();
    std::ifstream in(source);
    if (!in) {
      *why = "the client key file " + source + " cannot be read.";
      return FALSE;
    }
    std::stringstream content;
    content << in.rdbuf();
    found = CTextUtil::Trim(content.str());
  }
  if (!IsWellFormedClientKey(found)) {
    *why = "the client key in " + source + " is not well formed.";
    return FALSE;
  }
  key = found;
  return TRUE;
}

}  // namespace

std::string GetClientKeyFile() {
  if (const char* file = std::getenv("VL_CLIENT_KEY_FILE"); file && *file) return file;
  return ThisModuleFolder() + "/Config/client.key";
}

BOOL LoadClientKey(std::string& key) {
  std::string why;
  if (ReadClientKey(key, &why)) return TRUE;
  VL_LOG_ERROR(why);
  return FALSE;
}

std::string ClientKeyForSigning() {
  static std::mutex lock;
  static std::string cachedSource;
  static std::string cachedKey;
  std::string key, why;
  {
    std::lock_guard<std::mutex> guard(lock);
    std::string source = KeySource();
    if (source != cachedSource) {
      cachedSource = source;
      cachedKey.clear();
      if (!ReadClientKey(cachedKey, &why)) cachedKey.clear();
    }
    key = cachedKey;
  }
  // Only the local service needs the key, and it says so when it refuses a request. Logged
  // outside the lock: a log line may send a usage event, which is signed in its turn.
  if (!why.empty()) VL_LOG_INFO(why + " Requests go unsigned.");
  return key;
}
