#include "service/accounts/request_auth.h"

#include <cctype>
#include <cstdlib>

#include "platform/base/request_signature.h"
#include "service/endpoints.h"
#include "service/log.h"
#include "service/protocol/dispatcher.h"
#include "service/protocol/json_text.h"
#include "service/protocol/service_error.h"
#include "service/settings.h"

namespace {

enum class ERequestGate {
  Open,    // the start page, version, change log, demo site; account requests sign their members
  Reader,  // report pages and stored files: a signature or a report token
  Signed,  // everything else: a signature
};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

ERequestGate AccessOf(const httplib::Request& req) {
  using namespace endpoints;
  const std::string& path = req.path;
  if (path.find("..") != std::string::npos) return ERequestGate::Signed;  // never a way out of the open folders
  if (path == "/" || path == kVersion || path == kChangeLog || path == kDemo || StartsWith(path, "/demo/") ||
      StartsWith(path, "/account/"))
    return ERequestGate::Open;
  if ((req.method == "GET" || req.method == "HEAD") &&
      (path == "/report" || StartsWith(path, kReports) || StartsWith(path, kFiles)))
    return ERequestGate::Reader;
  return ERequestGate::Signed;
}

bool IsDecimal(const std::string& text, size_t most) {
  if (text.empty() || text.size() > most) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsRequestId(const std::string& text) {
  if (text.size() < 16 || text.size() > 64) return false;
  for (char c : text)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '{' && c != '}') return false;
  return true;
}

bool IsLowerHex(const std::string& text, size_t size) {
  if (text.size() != size) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string TokenMac(const std::string& client_key, const std::string& expires) {
  return HmacSha256Hex(client_key, "vl-report-token-1\n" + expires);
}

// The value of one cookie of the Cookie header; empty when it is not there.
std::string CookieValue(const std::string& header, const std::string& name) {
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    size_t begin = header.find_first_not_of(' ', pos);
    if (begin < end && header.compare(begin, name.size() + 1, name + "=") == 0)
      return header.substr(begin + name.size() + 1, end - begin - name.size() - 1);
    pos = end + 1;
  }
  return std::string();
}

}  // namespace

std::string CRequestAuth::CheckOrigin(const httplib::Request& req) const {
  if (req.path == endpoints::kDemo || StartsWith(req.path, "/demo/")) return std::string();
  if (req.has_header("Origin")) {
    const std::string origin = req.get_header_value("Origin");
    const std::string port = ":" + std::to_string(port_);
    bool own = (!settings_.base_url.empty() && origin == settings_.base_url) || origin == "http://127.0.0.1" + port ||
               origin == "http://localhost" + port || origin == "http://[::1]" + port;
    if (!own) return "it comes from a web page of another origin";
  }
  if (req.has_header("Sec-Fetch-Site")) {
    const std::string site = req.get_header_value("Sec-Fetch-Site");
    if (site != "same-origin" && site != "none") return "it comes from a web page of another site or origin";
  }
  return std::string();
}

std::string CRequestAuth::CheckSignature(const httplib::Request& req, int64_t now) {
  using namespace request_signature;
  const std::string id = req.get_header_value(kRequestIdHeader);
  const std::string stamp = req.get_header_value(kTimestampHeader);
  const std::string digest = req.get_header_value(kDigestHeader);
  const std::string signature = req.get_header_value(kSignatureHeader);
  if (signature.empty()) return "it carries no signature";
  if (!IsRequestId(id) || !IsDecimal(stamp, 18) || !IsLowerHex(digest, 64))
    return "its request id, time stamp or body digest is malformed";
  if (client_key_.empty()) return "the service has no client key";
  // The path as it was sent (before its %-escapes are decoded), as the client signed it.
  std::string expected =
      HmacSha256Hex(client_key_, RequestSignatureText(req.method, UrlPath(req.target), id, stamp, digest));
  if (expected.empty() || !SameSecret(signature, expected)) return "its signature does not hold";
  if (std::llabs(now - std::atoll(stamp.c_str())) > kStampToleranceMs) return "its time stamp is out of date";
  if (!FirstUse(id, now)) return "its request id was used before";
  return std::string();
}

std::string CRequestAuth::RequestToken(const httplib::Request& req) const {
  if (req.has_param(kTokenParameter)) return req.get_param_value(kTokenParameter);
  return CookieValue(req.get_header_value("Cookie"), kTokenCookie);
}

std::string CRequestAuth::Admit(const httplib::Request& req) {
  std::string refusal = CheckOrigin(req);
  if (!refusal.empty()) return refusal;
  ERequestGate access = AccessOf(req);
  if (access == ERequestGate::Open) return std::string();
  int64_t now = NowMs();
  if (access == ERequestGate::Reader && !req.has_header(request_signature::kSignatureHeader)) {
    return ReportTokenHolds(RequestToken(req), now) ? std::string()
                                                    : "it carries no signature and no valid report token";
  }
  return CheckSignature(req, now);
}

bool CRequestAuth::BodyHolds(const httplib::Request& req, const std::string& body) const {
  return DigestHolds(req, Sha256Hex(body));
}

bool CRequestAuth::DigestHolds(const httplib::Request& req, const std::string& body_digest) const {
  if (!req.has_header(request_signature::kSignatureHeader)) return AccessOf(req) != ERequestGate::Signed;
  return !body_digest.empty() && SameSecret(body_digest, req.get_header_value(request_signature::kDigestHeader));
}

void CRequestAuth::Refuse(const httplib::Request& req, httplib::Response& res, const std::string& why) {
  LogWarn("request refused: " + req.method + " " + req.path + ": " + why);
  Json::Value reply(Json::objectValue);
  const std::string msg = "the request is refused: " + why;
  if (req.path == endpoints::kInterf) {
    reply["head"]["code"] = SC_DENIED;
    reply["head"]["msg"] = msg;
  } else {
    reply["code"] = SC_DENIED;
    reply["msg"] = msg;
  }
  res.status = 403;
  res.set_content(ToJson(reply), "application/json; charset=utf-8");
}

bool CRequestAuth::TokenInAddress(const httplib::Request& req) { return req.has_param(kTokenParameter); }

std::string CRequestAuth::ReportCookie(const httplib::Request& req) const {
  const std::string token = req.get_param_value(kTokenParameter);
  int64_t left = std::atoll(token.c_str()) - NowMs();
  return std::string(kTokenCookie) + "=" + token + "; Path=/; Max-Age=" + std::to_string(left > 0 ? left / 1000 : 0) +
         "; HttpOnly; SameSite=Strict";
}

std::string CRequestAuth::NewReportToken(const std::string& client_key, int64_t now_ms) {
  if (client_key.empty()) return std::string();
  const std::string expires = std::to_string(now_ms + kReportTokenLifetimeMs);
  return expires + "." + TokenMac(client_key, expires);
}

bool CRequestAuth::ReportTokenHolds(const std::string& token, int64_t now_ms) const {
  size_t dot = token.find('.');
  if (client_key_.empty() || dot == std::string::npos) return false;
  const std::string expires = token.substr(0, dot);
  if (!IsDecimal(expires, 18)) return false;
  int64_t until = std::atoll(expires.c_str());
  if (until <= now_ms || until - now_ms > kReportTokenLifetimeMs) return false;
  return SameSecret(token.substr(dot + 1), TokenMac(client_key_, expires));
}

bool CRequestAuth::FirstUse(const std::string& request_id, int64_t now) {
  std::lock_guard<std::mutex> lock(seen_lock_);
  while (!seen_order_.empty() && seen_order_.front().first < now) {
    seen_.erase(seen_order_.front().second);
    seen_order_.pop_front();
  }
  if (!seen_.insert(request_id).second) return false;
  seen_order_.emplace_back(now + 2 * kStampToleranceMs, request_id);
  return true;
}
