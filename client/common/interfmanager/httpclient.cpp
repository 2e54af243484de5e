#include "client/common/interfmanager/httpclient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <mutex>

#include "client/common/file/fileutil.h"
#include "client/common/log/log.h"
#include "platform/base/file_replace.h"
#include "platform/base/request_signature.h"
#include "platform/base/wide.h"

namespace {

const SHttpSessionOptions kDefaultOptions[HTTP_OP_COUNT] = {
    // connect, attempts, send, receive, back-off
    {6000, 2, 60000, 60000, 500},   // form POST
    {6000, 5, 60000, 60000, 500},   // JSON POST
    {6000, 2, 60000, 60000, 500},   // GET
    {10000, 2, 60000, 60000, 500},  // upload
    {2000, 2, 30000, 30000, 0},     // download: only the connection is set; the rest as the platform's defaults
};

std::mutex g_optionsLock;
SHttpSessionOptions g_options[HTTP_OP_COUNT] = {kDefaultOptions[0], kDefaultOptions[1], kDefaultOptions[2],
                                                kDefaultOptions[3], kDefaultOptions[4]};

const char* const kFormType = "Content-Type: application/x-www-form-urlencoded";
const char* const kJsonType = "Content-Type: application/json";
const char* const kAccept = "Accept:   */*";

// A file name as it may stand between the quotes of a part header: quotes, backslashes and
// control characters are percent-encoded, so no name can end the header or the part early.
std::string QuotableFileName(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : name) {
    if (ch == '"' || ch == '\\' || ch < 0x20 || ch == 0x7F) {
      out += '%';
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

// The SHA-256 of an open file's bytes, which an upload's signature covers; the file is read
// from its start again afterwards.
bool FileDigest(int fd, std::string* digest) {
  CSha256 sha;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    sha.Update(buffer, static_cast<size_t>(got));
  }
  *digest = sha.HexDigest();
  return !digest->empty() && lseek(fd, 0, SEEK_SET) == 0;
}

void LogStatus(int status) { VL_LOG_ERROR(L"HTTP Failed Response Code : " + std::to_wstring(status)); }

}  // namespace

SHttpSessionOptions CHttpClient::GetSessionOptions(EHttpOperation op) {
  std::lock_guard<std::mutex> lock(g_optionsLock);
  return g_options[op];
}

void CHttpClient::SetSessionOptions(EHttpOperation op, const SHttpSessionOptions& options) {
  std::lock_guard<std::mutex> lock(g_optionsLock);
  g_options[op] = options;
}

void CHttpClient::ResetSessionOptions() {
  std::lock_guard<std::mutex> lock(g_optionsLock);
  for (int i = 0; i < HTTP_OP_COUNT; ++i) g_options[i] = kDefaultOptions[i];
}

BOOL CHttpClient::ReachedService() const {
  return m_lastOutcome == HTTP_OUTCOME_REPLIED || m_lastOutcome == HTTP_OUTCOME_NO_REPLY;
}

void CHttpClient::LogLastError(int errorCode) {
  std::string line = "Error:" + std::to_string(errorCode) + " (" + HttpErrorText(errorCode) + ")";
  VL_LOG_ERROR(line);
}

SHttpResult CHttpClient::Exchange(EHttpOperation op, SHttpExchange& exchange) {
  SHttpResult result = PerformHttpExchange(exchange, GetSessionOptions(op));
  m_lastOutcome = result.outcome;
  m_lastConnectAttempts = result.connectAttempts;
  if (result.errorCode != 0 && result.outcome != HTTP_OUTCOME_LOCAL_ERROR) LogLastError(result.errorCode);
  return result;
}

BOOL CHttpClient::ReadText(EHttpOperation op, const char* method, const std::wstring& url, const std::wstring& body,
                           const char* contentType, bool textOnFailure, std::wstring& response) {
  m_lastOutcome = HTTP_OUTCOME_NOT_SENT;
  m_lastConnectAttempts = 0;
  try {
    SHttpExchange exchange;
    exchange.method = method;
    exchange.url = WideToUtf8(url);
    exchange.headers = {contentType, kAccept};
    exchange.body = WideToUtf8(body);
    std::string reply;
    exchange.writeReply = [&reply, textOnFailure](int status, const char* data, size_t size) {
      if (status == 200 || textOnFailure) reply.append(data, size);
      return true;
    };
    SHttpResult result = Exchange(op, exchange);
    if (result.outcome != HTTP_OUTCOME_REPLIED) return FALSE;
    if (result.status == 200 || textOnFailure) response = Utf8ToWide(reply);
    if (result.status != 200) LogStatus(result.status);
    return result.status == 200 ? TRUE : FALSE;
  } catch (const std::exception&) {
    VL_LOG_FATAL(L"CHttpClient serious error");
    return FALSE;
  }
}

BOOL CHttpClient::GetResponse(std::wstring url, std::wstring request, std::wstring& response) {
  VL_LOG_ENTER_AT(LOG_LEVEL_INFO);
  VL_LOG_INFO(L"send data:");
  BOOL ok = ReadText(HTTP_OP_FORM_POST, "POST", url, request, kFormType, true, response);
  if (m_lastOutcome == HTTP_OUTCOME_REPLIED) VL_LOG_INFO(L"receiver data:");
  VL_LOG_INFO(L"Exit CHttpClient::GetResponse");
  return ok;
}

BOOL CHttpClient::GetResponseWithJson(std::wstring url, std::wstring json, std::wstring& response) {
  VL_LOG_ENTER_AT(LOG_LEVEL_INFO);
  return ReadText(HTTP_OP_JSON_POST, "POST", url, json, kJsonType, false, response);
}

BOOL CHttpClient::Get(std::wstring url, std::wstring& response) {
  return ReadText(HTTP_OP_GET, "GET", url, std::wstring(), kFormType, false, response);
}

std::string CHttpClient::UploadHead(const std::string& utf8FileName) {
  return std::string("--") + kBoundary + "\r\n" + "Content-Disposition: form-data; name=\"upfile\"; filename=\"" +
         QuotableFileName(utf8FileName) + "\"" + "\r\n" + "Content-Type: multipart/form-data" + "\r\n\r\n";
}

std::string CHttpClient::UploadTail() {
  return std::string("\r\n") + "--" + kBoundary + "\r\n" + "Content-Disposition: form-data; name=\"upload\"" +
         "\r\n\r\n" + "hello" + "\r\n" + "--" + kBoundary + "--" + "\r\n";
}

BOOL CHttpClient::UploadFile(std::wstring url, std::wstring filePath, std::wstring& response) {
  m_lastOutcome = HTTP_OUTCOME_LOCAL_ERROR;  // until a request is made
  m_lastConnectAttempts = 0;
  if (!CFileUtil::IsFileExist(filePath)) return FALSE;
  try {
    std::string path = WideToUtf8(filePath);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
      if (fd >= 0) close(fd);
      VL_LOG_ERROR(L"Unable to open the file.");
      return FALSE;
    }
    struct SFileCloser {
      int fd;
      ~SFileCloser() { close(fd); }
    } closer{fd};

    size_t slash = path.rfind('/');
    const std::string head = UploadHead(slash == std::string::npos ? path : path.substr(slash + 1));
    const std::string tail = UploadTail();
    const long long fileLength = st.st_size;
    std::string fileDigest;
    if (!FileDigest(fd, &fileDigest)) {
      VL_LOG_ERROR(L"Unable to read the file.");
      return FALSE;
    }

    SHttpExchange exchange;
    exchange.method = "POST";
    exchange.url = WideToUtf8(url);
    exchange.headers = {std::string("Content-Type: multipart/form-data; boundary=") + kBoundary};
    exchange.bodyLength = static_cast<long long>(head.size()) + fileLength + static_cast<long long>(tail.size());
    exchange.bodyDigest = fileDigest;
    long long position = 0;  // within the body
    exchange.readBody = [&](char* buffer, size_t size) -> long {
      long long headEnd = static_cast<long long>(head.size());
      long long fileEnd = headEnd + fileLength;
      size_t n = 0;
      if (position < headEnd) {
        n = std::min<size_t>(size, static_cast<size_t>(headEnd - position));
        head.copy(buffer, n, static_cast<size_t>(position));
      } else if (position < fileEnd) {
        size_t want = std::min<size_t>(size, static_cast<size_t>(fileEnd - position));
        ssize_t got;
        do {
          got = read(fd, buffer, want);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) return -1;  // a read error, or the file shrank under us
        n = static_cast<size_t>(got);
      } else {
        n = std::min<size_t>(size, static_cast<size_t>(exchange.bodyLength - position));
        tail.copy(buffer, n, static_cast<size_t>(position - fileEnd));
      }
      position += static_cast<long long>(n);
      return static_cast<long>(n);
    };
    std::string reply;
    exchange.writeReply = [&reply](int status, const char* data, size_t size) {
      if (status == 200) reply.append(data, size);
      return true;
    };
    SHttpResult result = Exchange(HTTP_OP_UPLOAD, exchange);
    if (result.outcome == HTTP_OUTCOME_LOCAL_ERROR) {
      VL_LOG_ERROR(L"Unable to read the file.");
      return FALSE;
    }
    if (result.outcome != HTTP_OUTCOME_REPLIED) return FALSE;
    if (result.status != 200) {
      LogStatus(result.status);
      return FALSE;
    }
    response += Utf8ToWide(reply);
    return TRUE;
  } catch (const std::exception&) {
    VL_LOG_FATAL(L"CHttpClient serious error");
    return FALSE;
  }
}

BOOL CHttpClient::Download(std::wstring url, std::wstring localPath) {
  m_lastOutcome = HTTP_OUTCOME_NOT_SENT;
  m_lastConnectAttempts = 0;
  VL_LOG_ENTER();
  VL_LOG_INFO(L"url:");
  VL_LOG_INFO(url);
  VL_LOG_INFO(L"local");
  VL_LOG_INFO(localPath);
  try {
    const std::string target = WideToUtf8(localPath);
    CFileReplacer file;  // replaces the target only on a commit; dropped otherwise
    bool openFailed = false;
    SHttpExchange exchange;
    exchange.method = "GET";
    exchange.url = WideToUtf8(url);
    exchange.writeReply = [&](int status, const char* data, size_t size) {
      if (status != 200) return true;  // read and dropped; the status decides
      if (!file.IsOpen() && !file.Open(target)) {
        openFailed = true;
        return false;
      }
      return file.Write(std::string_view(data, size)) == TRUE;
    };
    SHttpResult result = Exchange(HTTP_OP_DOWNLOAD, exchange);
    if (result.outcome == HTTP_OUTCOME_NOT_SENT) {
      VL_LOG_ERROR(L"SendRequest Failed.");
    } else if (result.outcome == HTTP_OUTCOME_REPLIED && result.status != 200) {
      LogStatus(result.status);
    } else if (result.outcome == HTTP_OUTCOME_REPLIED) {
      // An empty reply never reached the writer: it makes an empty file.
      return (file.IsOpen() || file.Open(target)) && file.Commit() ? TRUE : FALSE;
    } else if (result.outcome == HTTP_OUTCOME_LOCAL_ERROR && !openFailed) {
      VL_LOG_ERROR(L"Unable to write the file.");
    }
    return FALSE;
  } catch (const std::exception&) {
    VL_LOG_FATAL(L"CHttpClient serious error");
    return FALSE;
  }
}
