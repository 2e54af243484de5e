#include "client/common/excepthandler/crashmail.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "client/common/cxml/xml.h"
#include "client/common/excepthandler/version.h"
#include "client/common/text/base64.h"
#include "client/common/text/codepage.h"
#include "platform/base/wide.h"

namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 120;
constexpr UINT kGb2312 = 936;

std::string AccountFile() {
  if (const char* path = std::getenv("VL_CRASHMAIL_FILE")) return path;
  std::string folder = GetModulePath();
  folder.erase(folder.find_last_of('/') + 1);
  return folder + "Config/crashmail.xml";
}

std::string Gb2312(const std::wstring& text) { return WStringToMultiByte(text, kGb2312); }

// An RFC 2047 header word in GB2312.
std::string EncodedWord(const std::wstring& text) {
  const std::string bytes = Gb2312(text);
  return "=?GB2312?B?" + CBase64::Encode(bytes.data(), static_cast<int>(bytes.size())) + "?=";
}

std::string HostName(const std::string& host) {
  if (!host.empty() && host[0] == '[') return host.substr(1, host.find(']') - 1);
  return host.substr(0, host.find(':'));
}

bool IsLoopback(const std::string& host) {
  const std::string name = HostName(host);
  return name == "localhost" || name == "::1" || name.rfind("127.", 0) == 0;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool Attach(curl_mime* mime, const std::string& path, const char* type, std::string* error) {
  curl_mimepart* part = curl_mime_addpart(mime);
  if (curl_mime_filedata(part, path.c_str()) != CURLE_OK) {
    *error = "cannot attach " + path;
    return false;
  }
  curl_mime_type(part, type);
  curl_mime_encoder(part, "base64");
  return true;
}

}  // namespace

bool LoadCrashMailAccount(CrashMailAccount* account, std::string* reason) {
  const std::string path = AccountFile();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    *reason = "no crash-mail account is configured (" + path + ")";
    return false;
  }
  if (info.st_mode & (S_IRWXG | S_IRWXO)) {
    *reason = path + " may be read by others; it must be mode 0600";
    return false;
  }
  CXml xml;
  if (!xml.Open(Utf8ToWide(path))) {
    *reason = path + " cannot be read";
    return false;
  }
  std::string* fields[] = {&account->host, &account->address, &account->user, &account->password};
  const wchar_t* names[] = {L"/crashmail/host", L"/crashmail/address", L"/crashmail/user", L"/crashmail/password"};
  for (int i = 0; i < 4; ++i) {
    CXmlNodePtr node = xml.SelectSingleNode(names[i]);
    std::wstring value;
    if (!node || !node->_GetValue(&value) || value.empty()) {
      *reason = path + " lacks " + WideToUtf8(names[i]);
      return false;
    }
    *fields[i] = WideToUtf8(value);
  }
  return true;
}

int SendCrashMail(const CrashMailAccount& account, const std::string& loginAccount, const std::string& dumpPath,
                  const std::string& reportPath, std::string* error) {
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    *error = "curl cannot start";
    return -1;
  }
  CURL* c = curl.get();
  const bool loopback = IsLoopback(account.host);
  const std::string url = "smtp://" + account.host;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
  curl_easy_setopt(c, CURLOPT_USE_SSL, loopback ? CURLUSESSL_NONE : CURLUSESSL_ALL);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERNAME, account.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, account.password.c_str());
  const std::string from = "<" + account.address + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(nullptr, from.c_str()));
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, ("From: " + EncodedWord(L"Pellimar用户") + " " + from).c_str());
  headers = curl_slist_append(headers, ("To: " + from).c_str());
  headers = curl_slist_append(headers, ("Subject: " + EncodedWord(L"Vantrel 崩溃信息")).c_str());
  std::unique_ptr<curl_slist, ListDeleter> headerList(headers);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

  std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
  curl_mimepart* body = curl_mime_addpart(mime.get());
  const std::string text = Gb2312(L"用户账号：" + Utf8ToWide(loginAccount));
  curl_mime_data(body, text.data(), text.size());
  curl_mime_type(body, "text/plain; charset=GB2312");
  curl_mime_encoder(body, "base64");
  if (!Attach(mime.get(), dumpPath, "application/octet-stream", error) ||
      !Attach(mime.get(), reportPath, "text/plain; charset=UTF-8", error)) {
    return -1;
  }
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

  char detail[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
  const CURLcode result = curl_easy_perform(c);
  if (result != CURLE_OK) {
    *error = std::string(curl_easy_strerror(result)) + " " + detail;
    return -1;
  }
  return 0;
}
