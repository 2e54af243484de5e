#include "client/common/interfmanager/httptransfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "client/common/interfmanager/clientkey.h"
#include "platform/base/request_signature.h"
#include "platform/base/systime.h"

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SHandleDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What the callbacks of one attempt share.
struct SAttempt {
  CURL* curl = nullptr;
  const SHttpExchange* exchange = nullptr;
  long long pulled = 0;  // body bytes handed to libcurl
  bool localError = false;
};

size_t ReadBody(char* buffer, size_t size, size_t count, void* user) {
  SAttempt& a = *static_cast<SAttempt*>(user);
  long long left = a.exchange->bodyLength - a.pulled;
  size_t room = size * count;
  if (left <= 0) return 0;
  if (static_cast<long long>(room) > left) room = static_cast<size_t>(left);
  long got = a.exchange->readBody(buffer, room);
  // A source that fails, or ends before the length it declared, cannot be sent whole.
  if (got < 0 || (got == 0 && left > 0)) {
    a.localError = true;
    return CURL_READFUNC_ABORT;
  }
  a.pulled += got;
  return static_cast<size_t>(got);
}

size_t WriteReply(char* data, size_t size, size_t count, void* user) {
  SAttempt& a = *static_cast<SAttempt*>(user);
  size_t n = size * count;
  if (!a.exchange->writeReply) return n;
  long status = 0;
  curl_easy_getinfo(a.curl, CURLINFO_RESPONSE_CODE, &status);
  if (!a.exchange->writeReply(static_cast<int>(status), data, n)) {
    a.localError = true;
    return 0;
  }
  return n;
}

bool IsConnectFailure(CURLcode code) {
  return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY ||
         code == CURLE_OPERATION_TIMEDOUT;
}

// The low-speed check stands in for the send and receive time-outs: a transfer that moves
// no byte for that long ends. Its unit is whole seconds.
long IdleSeconds(const SHttpSessionOptions& o) {
  long ms = o.sendTimeoutMs > o.receiveTimeoutMs ? o.sendTimeoutMs : o.receiveTimeoutMs;
  return ms <= 0 ? 0 : (ms + 999) / 1000;
}

}  // namespace

long HttpExchangeBudgetMs(const SHttpSessionOptions& o) {
  if (o.connectTimeoutMs <= 0 || o.sendTimeoutMs <= 0 || o.receiveTimeoutMs <= 0) return 0;
  long attempts = o.connectRetries < 1 ? 1 : o.connectRetries;
  return o.connectTimeoutMs * attempts + (o.backoffMs > 0 ? o.backoffMs : 0) * (attempts - 1) + o.sendTimeoutMs +
         o.receiveTimeoutMs;
}

SHttpResult PerformHttpExchange(const SHttpExchange& exchange, const SHttpSessionOptions& options) {
  InitCurlOnce();
  SHttpResult result;
  std::unique_ptr<CURL, SHandleDeleter> curl(curl_easy_init());
  if (!curl) {
    result.outcome = HTTP_OUTCOME_LOCAL_ERROR;
    result.errorCode = CURLE_FAILED_INIT;
    result.errorText = curl_easy_strerror(CURLE_FAILED_INIT);
    return result;
  }
  curl_slist* raw = nullptr;
  for (const std::string& h : exchange.headers) raw = curl_slist_append(raw, h.c_str());
  if (std::string key = ClientKeyForSigning(); !key.empty()) {
    const std::string digest = exchange.readBody ? exchange.bodyDigest : Sha256Hex(exchange.body);
    for (const auto& [name, value] : SignRequest(key, exchange.method, UrlPath(exchange.url), digest))
      raw = curl_slist_append(raw, (name + ": " + value).c_str());
  }
  raw = curl_slist_append(raw, "Expect:");  // the body follows the headers at once
  std::unique_ptr<curl_slist, SListDeleter> headers(raw);

  SAttempt attempt;
  attempt.curl = curl.get();
  attempt.exchange = &exchange;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, exchange.url.c_str());
  curl_easy_setopt(c, CURLOPT_USERAGENT, "httpclient");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (options.connectTimeoutMs > 0) curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  if (long idle = IdleSeconds(options)) {
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, idle);
  }
  if (std::string(exchange.method) == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    if (exchange.readBody) {
      curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadBody);
      curl_easy_setopt(c, CURLOPT_READDATA, &attempt);
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.bodyLength));
    } else {
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, exchange.body.data());
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.body.size()));
    }
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteReply);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &attempt);
  const long long bodyLength = exchange.readBody ? exchange.bodyLength : static_cast<long long>(exchange.body.size());

  long attempts = options.connectRetries < 1 ? 1 : options.connectRetries;
  const long budgetMs = HttpExchangeBudgetMs(options);
  const DWORD startTick = GetTickCount();
  CURLcode code = CURLE_OK;
  for (;;) {
    ++result.connectAttempts;
    if (budgetMs > 0) {
      long spent = static_cast<long>(GetTickCount() - startTick);
      curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, budgetMs > spent ? budgetMs - spent : 1L);
    }
    code = curl_easy_perform(c);
    long requestSize = 0;
    curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestSize);
    // Only a connection that never carried a byte of the request is tried again.
    if (code == CURLE_OK || attempt.localError || requestSize > 0 || attempt.pulled > 0 || !IsConnectFailure(code) ||
        result.connectAttempts >= attempts)
      break;
    if (options.backoffMs > 0) Sleep(static_cast<DWORD>(options.backoffMs));
  }

  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  result.status = static_cast<int>(status);
  if (code == CURLE_OK) {
    result.outcome = HTTP_OUTCOME_REPLIED;
    return result;
  }
  result.errorCode = code;
  result.errorText = curl_easy_strerror(code);
  if (attempt.localError) {
    result.outcome = HTTP_OUTCOME_LOCAL_ERROR;
    return result;
  }
  long requestSize = 0;
  curl_off_t uploaded = 0;
  curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestSize);
  curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &uploaded);
  bool sentWhole = requestSize > 0 && uploaded >= bodyLength;
  result.outcome = status > 0 || sentWhole ? HTTP_OUTCOME_NO_REPLY : HTTP_OUTCOME_NOT_SENT;
  return result;
}

std::string HttpErrorText(int errorCode) { return curl_easy_strerror(static_cast<CURLcode>(errorCode)); }
