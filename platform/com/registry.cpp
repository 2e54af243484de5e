#include "platform/com/registry.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include <json/json.h>

#include "platform/base/file_replace.h"
#include "platform/base/json_text.h"
#include "platform/base/wide.h"
#include "platform/com/errorinfo.h"

struct CRegistryEdit::Op {
  enum Kind { kSetString, kSetDword, kDeleteValue, kDeleteKey, kDeleteKeyIfValue } kind;
  std::wstring key, name, text, subkey;
  DWORD number = 0;
};

CRegistryEdit::CRegistryEdit() = default;
CRegistryEdit::~CRegistryEdit() = default;
const std::vector<CRegistryEdit::Op>& CRegistryEdit::Ops() const { return ops_; }

void CRegistryEdit::SetString(std::wstring_view key, std::wstring_view name, std::wstring_view value) {
  ops_.push_back(Op{Op::kSetString, std::wstring(key), std::wstring(name), std::wstring(value), {}, 0});
}
void CRegistryEdit::SetDword(std::wstring_view key, std::wstring_view name, DWORD value) {
  ops_.push_back(Op{Op::kSetDword, std::wstring(key), std::wstring(name), {}, {}, value});
}
void CRegistryEdit::DeleteValue(std::wstring_view key, std::wstring_view name) {
  ops_.push_back(Op{Op::kDeleteValue, std::wstring(key), std::wstring(name), {}, {}, 0});
}
void CRegistryEdit::DeleteKey(std::wstring_view key) {
  ops_.push_back(Op{Op::kDeleteKey, std::wstring(key), {}, {}, {}, 0});
}
void CRegistryEdit::DeleteKeyIfValue(std::wstring_view key, std::wstring_view subkey, std::wstring_view name,
                                     std::wstring_view expected) {
  ops_.push_back(Op{Op::kDeleteKeyIfValue, std::wstring(key), std::wstring(name), std::wstring(expected),
                    std::wstring(subkey), 0});
}

namespace {

const wchar_t kRegistrySource[] = L"Registry";

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

HRESULT FailRegistry(HRESULT hr, const std::string& message) {
  return SetComErrorInfo(hr, kRegistrySource, Utf8ToWide(message).c_str());
}

std::string Lower(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::vector<std::string> SplitKey(std::wstring_view key) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= key.size()) {
    size_t end = key.find(L'\\', start);
    if (end == std::wstring_view::npos) end = key.size();
    if (end > start) parts.push_back(WideToUtf8(key.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

// The member of `object` called `name` in any case; null when there is none.
Json::Value* Member(Json::Value& object, const std::string& name) {
  if (!object.isObject()) return nullptr;
  if (Json::Value* exact = const_cast<Json::Value*>(object.find(name.data(), name.data() + name.size()))) return exact;
  const std::string wanted = Lower(name);
  for (auto it = object.begin(); it != object.end(); ++it)
    if (Lower(it.name()) == wanted) return &*it;
  return nullptr;
}

std::string MemberKey(const Json::Value& object, const std::string& name) {
  const std::string wanted = Lower(name);
  for (auto it = object.begin(); it != object.end(); ++it)
    if (Lower(it.name()) == wanted) return it.name();
  return name;
}

// The key object at `path`, created on the way when `create`; null when absent or when a
// value stands where a key should.
Json::Value* Walk(Json::Value& root, const std::vector<std::string>& path, bool create, std::string* conflict) {
  Json::Value* node = &root;
  for (const std::string& part : path) {
    Json::Value* next = Member(*node, part);
    if (!next) {
      if (!create) return nullptr;
      next = &((*node)[part] = Json::Value(Json::objectValue));
    } else if (!next->isObject()) {
      if (conflict) *conflict = part;
      return nullptr;
    }
    node = next;
  }
  return node;
}

const Json::Value* Find(const Json::Value& root, std::wstring_view key) {
  return Walk(const_cast<Json::Value&>(root), SplitKey(key), false, nullptr);
}

class CStoreFile {
 public:
  explicit CStoreFile(std::string path) : path_(std::move(path)) {}

  // Reads and parses the store; an absent or empty file is an empty store.
  HRESULT Load(Json::Value* root) const {
    *root = Json::Value(Json::objectValue);
    std::string text;
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return S_OK;
      return FailRegistry(REGDB_E_READREGDB, "the registry file " + path_ + " cannot be read: " + std::strerror(errno));
    }
    char buffer[65536];
    for (;;) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        int saved = errno;
        close(fd);
        return FailRegistry(REGDB_E_READREGDB,
                            "the registry file " + path_ + " cannot be read: " + std::strerror(saved));
      }
      if (n == 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return S_OK;
    std::string errors;
    Json::Value parsed;
    if (!ParseJson(text, &parsed, &errors) || !parsed.isObject()) {
      if (errors.empty()) errors = "the content is not a JSON object";
      while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' ')) errors.pop_back();
      return FailRegistry(REGDB_E_READREGDB, "the registry file " + path_ + " is damaged and was left as it is (" +
                                                 errors + "); repair or remove it");
    }
    *root = std::move(parsed);
    return S_OK;
  }

  HRESULT Save(const Json::Value& root) const {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    const std::string text = Json::writeString(builder, root) + "\n";
    return WriteFileReplacing(path_, text, 0600) ? S_OK : WriteFailure("cannot be written");
  }

  // Holds the store's lock file while it lives.
  class CLock {
   public:
    explicit CLock(const std::string& path) {
      fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (fd_ < 0) return;
      while (flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
          close(fd_);
          fd_ = -1;
          return;
        }
      }
    }
    ~CLock() {
      if (fd_ >= 0) close(fd_);  // closing releases the lock
    }
    bool Held() const { return fd_ >= 0; }

   private:
    int fd_ = -1;
  };

  HRESULT MakeFolder() const {
    std::string folder = Folder();
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
      if (pos == folder.size() || folder[pos] == '/') {
        std::string part = folder.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return WriteFailure("has no folder");
      }
    }
    return S_OK;
  }

  const std::string& Path() const { return path_; }

 private:
  std::string Folder() const {
    size_t slash = path_.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  }
  HRESULT WriteFailure(const char* what) const {
    return FailRegistry(REGDB_E_WRITEREGDB, "the registry file " + path_ + " " + what + ": " + std::strerror(errno));
  }

  std::string path_;
};

// Reads share one parsed copy of the store until the file changes.
struct ReadCache {
  std::mutex mutex;
  std::string path;
  struct stat stamp {};
  std::shared_ptr<const Json::Value> root;  // null: nothing kept
};

bool SameStamp(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

HRESULT ReadRoot(std::shared_ptr<const Json::Value>* root) {
  static ReadCache cache;
  std::lock_guard<std::mutex> lock(cache.mutex);
  const std::string path = RegistryStorePath();
  struct stat stamp {};
  const bool exists = stat(path.c_str(), &stamp) == 0;
  if (exists && cache.root && cache.path == path && SameStamp(stamp, cache.stamp)) {
    *root = cache.root;
    return S_OK;
  }
  cache.root.reset();
  auto fresh = std::make_shared<Json::Value>();
  HRESULT hr = CStoreFile(path).Load(fresh.get());
  if (FAILED(hr)) return hr;
  if (exists) {
    cache.path = path;
    cache.stamp = stamp;
    cache.root = fresh;
  }
  *root = std::move(fresh);
  return S_OK;
}

HRESULT Apply(Json::Value& root, const CRegistryEdit::Op& op, const std::string& file) {
  using Op = CRegistryEdit::Op;
  std::vector<std::string> path = SplitKey(op.key);
  std::string conflict;
  auto conflictError = [&] {
    return FailRegistry(REGDB_E_WRITEREGDB, "the registry file " + file + " holds a value where the key " +
                                                WideToUtf8(op.key) + " needs a subkey (" + conflict + ")");
  };
  if (op.kind == Op::kSetString || op.kind == Op::kSetDword) {
    Json::Value* key = Walk(root, path, true, &conflict);
    if (!key) return conflictError();
    const std::string name = MemberKey(*key, WideToUtf8(op.name));
    if (key->isMember(name) && (*key)[name].isObject()) {
      conflict = name;
      return conflictError();
    }
    (*key)[name] = op.kind == Op::kSetString ? Json::Value(WideToUtf8(op.text)) : Json::Value(Json::UInt(op.number));
    return S_OK;
  }
  if (op.kind == Op::kDeleteValue) {
    Json::Value* key = Walk(root, path, false, nullptr);
    const std::string name = key ? MemberKey(*key, WideToUtf8(op.name)) : std::string();
    if (key && key->isMember(name) && !(*key)[name].isObject()) key->removeMember(name);
    return S_OK;
  }
  if (path.empty()) return S_OK;
  const std::string last = path.back();
  path.pop_back();
  Json::Value* parent = Walk(root, path, false, nullptr);
  if (!parent) return S_OK;
  const std::string name = MemberKey(*parent, last);
  if (!parent->isMember(name) || !(*parent)[name].isObject()) return S_OK;
  if (op.kind == Op::kDeleteKeyIfValue) {
    const Json::Value* holder = Walk((*parent)[name], SplitKey(op.subkey), false, nullptr);
    const Json::Value* value = holder ? Member(const_cast<Json::Value&>(*holder), WideToUtf8(op.name)) : nullptr;
    if (!value || !value->isString() || Lower(value->asString()) != Lower(WideToUtf8(op.text))) return S_OK;
  }
  parent->removeMember(name);
  return S_OK;
}

}  // namespace

std::string RegistryStorePath() {
  if (const char* file = std::getenv("VL_REGISTRY_FILE"); file && *file) return file;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder = (config && config[0] == '/') ? std::string(config) : HomeFolder() + "/.config";
  return folder + "/vantrel/registry.json";
}

HRESULT RegistryApply(const CRegistryEdit& edit) {
  CStoreFile file(RegistryStorePath());
  HRESULT hr = file.MakeFolder();
  if (FAILED(hr)) return hr;
  CStoreFile::CLock lock(file.Path());
  if (!lock.Held())
    return FailRegistry(REGDB_E_WRITEREGDB,
                        "the registry file " + file.Path() + " cannot be locked: " + std::strerror(errno));
  Json::Value root;
  hr = file.Load(&root);  // the current content, read under the lock
  if (FAILED(hr)) return hr;
  for (const auto& op : edit.Ops()) {
    hr = Apply(root, op, file.Path());
    if (FAILED(hr)) return hr;
  }
  return file.Save(root);
}

namespace {

// A copy of the value `name` of `key`; REGDB_E_KEYMISSING when there is none.
HRESULT ReadValue(std::wstring_view key, std::wstring_view name, Json::Value* value) {
  std::shared_ptr<const Json::Value> root;
  HRESULT hr = ReadRoot(&root);
  if (FAILED(hr)) return hr;
  const Json::Value* node = Find(*root, key);
  const Json::Value* v = node ? Member(const_cast<Json::Value&>(*node), WideToUtf8(name)) : nullptr;
  if (!v || v->isObject()) return REGDB_E_KEYMISSING;
  *value = *v;
  return S_OK;
}

}  // namespace

HRESULT RegistryGetString(std::wstring_view key, std::wstring_view name, std::wstring* value) {
  Json::Value v;
  HRESULT hr = ReadValue(key, name, &v);
  if (FAILED(hr)) return hr;
  if (!v.isString()) return REGDB_E_KEYMISSING;
  if (value) *value = Utf8ToWide(v.asString());
  return S_OK;
}

HRESULT RegistryGetDword(std::wstring_view key, std::wstring_view name, DWORD* value) {
  Json::Value v;
  HRESULT hr = ReadValue(key, name, &v);
  if (FAILED(hr)) return hr;
  if (!v.isUInt()) return REGDB_E_KEYMISSING;
  if (value) *value = v.asUInt();
  return S_OK;
}

HRESULT RegistryEnumKeys(std::wstring_view key, std::vector<std::wstring>* subkeys) {
  if (!subkeys) return E_POINTER;
  subkeys->clear();
  std::shared_ptr<const Json::Value> root;
  HRESULT hr = ReadRoot(&root);
  if (FAILED(hr)) return hr;
  const Json::Value* node = Find(*root, key);
  if (!node) return REGDB_E_KEYMISSING;
  for (auto it = node->begin(); it != node->end(); ++it)
    if (it->isObject()) subkeys->push_back(Utf8ToWide(it.name()));
  return S_OK;
}

HRESULT RegistrySetString(std::wstring_view key, std::wstring_view name, std::wstring_view value) {
  CRegistryEdit edit;
  edit.SetString(key, name, value);
  return RegistryApply(edit);
}

HRESULT RegistryDeleteKey(std::wstring_view key) {
  CRegistryEdit edit;
  edit.DeleteKey(key);
  return RegistryApply(edit);
}
