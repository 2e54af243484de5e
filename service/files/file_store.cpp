#include "service/files/file_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "service/db/database.h"
#include "service/log.h"
#include "service/protocol/dispatcher.h"
#include "service/protocol/service_error.h"
#include "service/settings.h"

namespace {

bool SafeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string SafeFileName(const std::string& client_name) {
  size_t cut = client_name.find_last_of("/\\");
  std::string name = cut == std::string::npos ? client_name : client_name.substr(cut + 1);
  std::string safe;
  for (char c : name) safe += SafeChar(c) ? c : '_';
  size_t start = safe.find_first_not_of('.');
  safe = start == std::string::npos ? std::string() : safe.substr(start);
  const size_t kMax = 100;
  if (safe.size() > kMax) {
    size_t dot = safe.rfind('.');
    std::string ext = dot != std::string::npos && safe.size() - dot <= 16 ? safe.substr(dot) : std::string();
    safe = safe.substr(0, kMax - ext.size()) + ext;
  }
  return safe.empty() ? "file" : safe;
}

CFileStore::CFileStore(CDatabase& db, const CServiceSettings& settings) : db_(db), settings_(settings) {
  if (mkdir(settings_.files_dir.c_str(), 0755) != 0 && errno != EEXIST)
    throw CServiceError(SC_INTERNAL,
                        "cannot create the file folder " + settings_.files_dir + ": " + std::strerror(errno));
}

std::unique_ptr<CFileStore::CUpload> CFileStore::Begin(const std::string& client_name) {
  std::unique_ptr<CUpload> upload(new CUpload(*this, client_name));
  // Names that start with a dot are never served, so half-written files stay private.
  if (!upload->file_.Open(settings_.files_dir + "/upload", 0600))
    throw CServiceError(SC_INTERNAL, std::string("cannot create an upload file: ") + std::strerror(errno));
  return upload;
}

CFileStore::CUpload::CUpload(CFileStore& store, std::string client_name)
    : store_(store), client_name_(std::move(client_name)) {}

CFileStore::CUpload::~CUpload() = default;

bool CFileStore::CUpload::Write(const char* data, size_t size) {
  size_ += size;
  return file_.Write(std::string_view(data, size));
}

std::string CFileStore::CUpload::Finish() {
  std::string safe = SafeFileName(client_name_);
  std::string stored;
  store_.db_.Write([&](CConnection& conn) {
    const std::string& temp_path = file_.TempPath();
    std::string placeholder = temp_path.substr(temp_path.rfind('/') + 1);
    CStatement(conn, "INSERT INTO files (stored_name, original_name, size, uploaded_at) VALUES (?, ?, ?, ?)")
        .Bind(placeholder, client_name_, static_cast<int64_t>(size_), NowMs())
        .Run();
    int64_t id = conn.LastInsertId();
    stored = std::to_string(id) + "-" + safe;
    CStatement(conn, "UPDATE files SET stored_name = ? WHERE id = ?").Bind(stored, id).Run();
    std::string path = store_.settings_.files_dir + "/" + stored;
    if (!file_.CommitAs(path))
      throw CServiceError(SC_INTERNAL, std::string("cannot store the uploaded file: ") + std::strerror(errno));
  });
  LogInfo("stored upload " + stored + " (" + std::to_string(size_) + " bytes)");
  return store_.settings_.base_url + "/files/" + stored;
}

bool CFileStore::Find(const std::string& stored_name, std::string* path) {
  if (stored_name.empty() || stored_name[0] == '.') return false;
  for (char c : stored_name)
    if (!SafeChar(c)) return false;
  CDatabase::CLease conn = db_.Lease();
  CStatement q(*conn, "SELECT 1 FROM files WHERE stored_name = ?");
  if (!q.Bind(stored_name).Next()) return false;
  *path = settings_.files_dir + "/" + stored_name;
  struct stat st;
  return stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string CFileStore::ContentType(const std::string& name) {
  std::string lower = Lower(name);
  auto ends = [&lower](const char* ext) {
    size_t n = std::strlen(ext);
    return lower.size() >= n && lower.compare(lower.size() - n, n, ext) == 0;
  };
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  if (ends(".gif")) return "image/gif";
  if (ends(".bmp")) return "image/bmp";
  if (ends(".txt") || ends(".log")) return "text/plain; charset=utf-8";
  return "application/octet-stream";
}
