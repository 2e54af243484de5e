#pragma once
// Who may ask the service what. Every request to the interface address, the report calls
// and pages, upload, the stored files and usage events carries the signature of
// platform/base/request_signature.h under the installation's client key; the account
// requests sign their own members (account_service.h). A report page and the files it
// shows may instead be read with a report token: the report addresses the service hands
// out carry one (?t=), and a page opened with it leaves it in a cookie for the pictures it
// links to. The service's own start page, version, change log and demo site stay open.
//
// A request sent by a web page of another origin is refused whatever it carries: its
// Origin header, where present, must be the service's own, and a browser's Sec-Fetch-Site
// must say the request comes from the service's own pages or from the user.
#include <httplib.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>

struct CServiceSettings;

class CRequestAuth {
 public:
  CRequestAuth(std::string client_key, const CServiceSettings& settings)
      : client_key_(std::move(client_key)), settings_(settings) {}

  // The port the service listens on, for the origins it calls its own.
  void SetPort(int port) { port_ = port; }
  // Empty when the request may go to its handler; else why it is refused. A signed
  // request's id is used up here. Its body is checked with BodyHolds once read.
  std::string Admit(const httplib::Request& req);
  // The body's digest is the one that was signed (always true for a request let in
  // without a signature, such as a page read with a token).
  bool BodyHolds(const httplib::Request& req, const std::string& body) const;
  // The same for a body taken in pieces: `body_digest` is Sha256Hex of what the signature
  // covers (of an upload, the file's bytes).
  bool DigestHolds(const httplib::Request& req, const std::string& body_digest) const;
  // Answers a refused request: 403 with the service's refusal code (SC_DENIED) in the form
  // its address answers in (an enveloped reply at the interface address), and a log line.
  static void Refuse(const httplib::Request& req, httplib::Response& res, const std::string& why);
  // True when the request was let in with a report token taken from its address; the
  // reply then leaves the token in a cookie (ReportCookie).
  static bool TokenInAddress(const httplib::Request& req);
  std::string ReportCookie(const httplib::Request& req) const;

  // A token that lets its bearer read the reports and their files until it expires.
  static std::string NewReportToken(const std::string& client_key, int64_t now_ms);
  bool ReportTokenHolds(const std::string& token, int64_t now_ms) const;

  // How far a signed request's stamp may lie from the service's clock, and how long a
  // report token holds.
  static const int64_t kStampToleranceMs = 60 * 1000;
  static const int64_t kReportTokenLifetimeMs = 12 * 60 * 60 * 1000;
  static constexpr const char* kTokenParameter = "t";
  static constexpr const char* kTokenCookie = "vl_report";

 private:
  std::string CheckOrigin(const httplib::Request& req) const;
  std::string CheckSignature(const httplib::Request& req, int64_t now);
  std::string RequestToken(const httplib::Request& req) const;
  // False when the id was seen within twice the stamp tolerance.
  bool FirstUse(const std::string& request_id, int64_t now);

  const std::string client_key_;
  const CServiceSettings& settings_;
  int port_ = 0;
  std::mutex seen_lock_;
  std::unordered_set<std::string> seen_;
  std::deque<std::pair<int64_t, std::string>> seen_order_;  // forget time, id
};
