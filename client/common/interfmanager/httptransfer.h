#pragma once
// One HTTP exchange over libcurl, shared by CHttpClient and the usage-event reporter. Each
// call opens its own handle and connection and closes them before it returns: nothing is
// cached or reused between calls, no cookies are kept. The agent name is "httpclient"; the
// proxy settings are the environment's (http_proxy, https_proxy, no_proxy) as libcurl reads
// them; https is verified against the system's certificate authorities. Every request is signed
// with the installation's client key (clientkey.h, platform/base/request_signature.h).
#include <functional>
#include <string>
#include <vector>

// Session settings of one operation, in milliseconds. The whole exchange (its connection
// attempts and pauses, sending, and the reply) ends within their sum, however slowly the
// service answers; the send and receive time-outs also end a transfer that stands still.
struct SHttpSessionOptions {
  long connectTimeoutMs = 0;  // per connection attempt; 0: libcurl's default
  long connectRetries = 1;    // connection attempts in all (a refused or timed-out connect)
  long sendTimeoutMs = 0;     // 0: no limit while sending
  long receiveTimeoutMs = 0;  // 0: no limit while waiting for and reading the reply
  long backoffMs = 0;         // pause between connection attempts
};

// How an exchange ended, as far as the service is concerned.
enum EHttpOutcome {
  HTTP_OUTCOME_REPLIED,      // the whole reply was read (any status)
  HTTP_OUTCOME_NOT_SENT,     // the request never reached the service whole: sending it again is safe
  HTTP_OUTCOME_NO_REPLY,     // the request was sent; its reply was lost or cut
  HTTP_OUTCOME_LOCAL_ERROR,  // the body source or the reply sink failed (a file), or a bad argument
};

struct SHttpExchange {
  const char* method = "GET";        // "GET" or "POST"
  std::string url;                   // UTF-8
  std::vector<std::string> headers;  // exact header lines, without line ends
  // The body of a POST: `body`, or when `readBody` is set, `bodyLength` bytes pulled from it
  // (it fills the buffer and returns the count, 0 at the end, or -1 on a read error).
  std::string body;
  std::function<long(char* buffer, size_t size)> readBody;
  long long bodyLength = 0;
  // What the signature covers as the body when it comes from `readBody` (Sha256Hex; of an
  // upload, the file's bytes); a `body` is digested as it stands.
  std::string bodyDigest;
  // Receives the reply body piece by piece once the status is known; false stops the transfer
  // as a local error. Null: the reply body is read and dropped.
  std::function<bool(int status, const char* data, size_t size)> writeReply;
};

struct SHttpResult {
  EHttpOutcome outcome = HTTP_OUTCOME_NOT_SENT;
  int status = 0;           // the reply's status; 0 when none came
  int errorCode = 0;        // libcurl's code of the failure; 0 when the exchange completed
  std::string errorText;    // libcurl's text for it
  int connectAttempts = 0;  // connections tried
};

SHttpResult PerformHttpExchange(const SHttpExchange& exchange, const SHttpSessionOptions& options);
// The longest an exchange may take under the options; 0 when one of its parts has no limit.
long HttpExchangeBudgetMs(const SHttpSessionOptions& options);
// libcurl's text for one of its error codes.
std::string HttpErrorText(int errorCode);
