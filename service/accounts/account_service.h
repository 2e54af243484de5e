#pragma once
// The signed account requests: send a verification code to a mobile number or an
// e-mail address, sign in, create a project, look up the account's project and
// rename it. Each is a flat JSON object whose "sign" must be the signature made with
// the installation's client key over its other members; its "timestamp" must be a
// recent stamp of this service and its "requestid" new. No message can be sent from
// here, so a verification code is written to the service's log. A code signs in
// once and creates one project once (the new-project window sends the sign-in code).
// Replies are flat: "code" (0 on success), "message", and the result members.
#include <cstdint>
#include <string>

class CDatabase;

enum class EAccountRequest { SendMobileCode, SendMailCode, Login, NewProject, GetProject, UpdateProject };

class CAccountService {
 public:
  CAccountService(CDatabase& db, std::string client_key) : db_(db), client_key_(std::move(client_key)) {}

  std::string Handle(EAccountRequest request, const std::string& text);

  // How long a verification code and a request stamp stay valid.
  static const int64_t kCodeLifetimeMs = 15 * 60 * 1000;
  static const int64_t kStampToleranceMs = 15 * 60 * 1000;
  static const int kMaxCodeFailures = 5;

 private:
  // False when the request id was seen within the stamp tolerance; the ids are kept
  // in the database, so a restart does not forget them.
  bool FirstUse(const std::string& request_id, int64_t now);

  CDatabase& db_;
  std::string client_key_;
};
