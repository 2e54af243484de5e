#include "service/accounts/account_service.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdlib>

#include "service/accounts/client_key.h"
#include "service/db/database.h"
#include "service/log.h"
#include "service/protocol/dispatcher.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_body.h"
#include "service/protocol/service_error.h"

namespace {

std::string Reply(int code, const std::string& message, Json::Value reply = Json::Value(Json::objectValue)) {
  reply["code"] = code;
  reply["message"] = message;
  return ToJson(reply);
}

std::string NewVerificationCode() {
  std::string code;
  while (code.size() < 6) {
    unsigned char b = 0;
    if (RAND_bytes(&b, 1) != 1) throw CServiceError(SC_INTERNAL, "no random bytes for a code");
    if (b < 250) code += static_cast<char>('0' + b % 10);
  }
  return code;
}

std::string Account(const CRequestBody& body, const char* field) {
  std::string account = body.Name(field);
  if (account.size() > 100) throw CServiceError(SC_BAD_REQUEST, "the account is too long");
  return account;
}

void SendCode(CConnection& db, const std::string& account, int64_t now) {
  std::string code = NewVerificationCode();
  CStatement(db,
             "INSERT OR REPLACE INTO verification_codes (account, code, expires_at, failures, signed_in, made_project) "
             "VALUES (?, ?, ?, 0, 0, 0)")
      .Bind(account, code, now + CAccountService::kCodeLifetimeMs)
      .Run();
  // The log is the message channel of this local service.
  LogInfo("verification code for " + account + ": " + code);
}

// What a code is used for; each use is allowed once per code. The columns are fixed
// names, never outside text.
enum class ECodeUse { SignIn, NewProject };

const char* UseColumn(ECodeUse use) { return use == ECodeUse::SignIn ? "signed_in" : "made_project"; }

// A code counts while it is fresh, has not met too many wrong tries and has not
// served this use yet; a match uses it up for that use. False for a wrong code; the
// caller counts the try once the request is rolled back.
bool UseCode(CConnection& db, const std::string& account, const std::string& code, ECodeUse use, int64_t now) {
  const std::string select = std::string("SELECT code, expires_at, failures, ") + UseColumn(use) +
                             " FROM verification_codes WHERE account = ?";
  CStatement q(db, select.c_str());
  if (!q.Bind(account).Next() || q.Int(1) < now || q.Int(2) >= CAccountService::kMaxCodeFailures || q.Int(3) != 0)
    throw CServiceError(SC_DENIED, "no valid verification code for this account; ask for a new one");
  std::string expected = q.Text(0);
  if (expected.size() != code.size() || CRYPTO_memcmp(expected.data(), code.data(), code.size()) != 0) return false;
  const std::string mark = std::string("UPDATE verification_codes SET ") + UseColumn(use) + " = 1 WHERE account = ?";
  CStatement(db, mark.c_str()).Bind(account).Run();
  return true;
}

void CountFailure(CDatabase& db, const std::string& account) {
  db.Write([&](CConnection& conn) {
    CStatement(conn, "UPDATE verification_codes SET failures = failures + 1 WHERE account = ?").Bind(account).Run();
  });
}

void EnsureAccount(CConnection& db, const std::string& account, int64_t now) {
  CStatement(db, "INSERT INTO accounts (account, created_at) VALUES (?, ?) ON CONFLICT DO NOTHING")
      .Bind(account, now)
      .Run();
}

}  // namespace

bool CAccountService::FirstUse(const std::string& request_id, int64_t now) {
  bool first = false;
  db_.Write([&](CConnection& db) {
    CStatement(db, "DELETE FROM seen_requests WHERE forget_at < ?").Bind(now).Run();
    CStatement(db, "INSERT INTO seen_requests (request_id, forget_at) VALUES (?, ?) ON CONFLICT DO NOTHING")
        .Bind(request_id, now + 2 * kStampToleranceMs)
        .Run();
    first = db.Changes() == 1;
  });
  return first;
}

std::string CAccountService::Handle(EAccountRequest kind, const std::string& text) {
  std::string wrong_code_account;  // set when a wrong verification code was given
  try {
    Json::Value request;
    std::string error;
    if (!ParseJson(text, &request, &error) || !request.isObject())
      throw CServiceError(SC_BAD_REQUEST, "the request is not a JSON object " + error);
    CRequestBody body(request);
    std::string sign = body.Text("sign");
    std::string expected = Sign(request, client_key_);
    if (sign.size() != expected.size() || CRYPTO_memcmp(sign.data(), expected.data(), sign.size()) != 0)
      throw CServiceError(SC_DENIED, "the request's signature does not hold");
    int64_t now = NowMs();
    int64_t stamp = body.Int("timestamp");
    if (std::llabs(now - stamp) > kStampToleranceMs)
      throw CServiceError(SC_DENIED, "the request's time stamp is too old; fetch a new one");
    if (!FirstUse(body.Name("requestid"), now)) throw CServiceError(SC_DENIED, "the request id was used before");

    Json::Value result(Json::objectValue);
    db_.Write([&](CConnection& db) {
      switch (kind) {
        case EAccountRequest::SendMobileCode: SendCode(db, Account(body, "mobile"), now); break;
        case EAccountRequest::SendMailCode: {
          std::string mail = Account(body, "mail");
          if (mail.find('@') == std::string::npos) throw CServiceError(SC_BAD_REQUEST, "not an e-mail address");
          SendCode(db, mail, now);
          break;
        }
        case EAccountRequest::Login: {
          std::string account = Account(body, "mobile");
          if (!UseCode(db, account, body.Text("vcode"), ECodeUse::SignIn, now)) {
            wrong_code_account = account;
            throw CServiceError(SC_DENIED, "wrong verification code");
          }
          EnsureAccount(db, account, now);
          break;
        }
        case EAccountRequest::NewProject: {
          std::string account = Account(body, "mobile");
          std::string name = body.Name("project_name");
          if (!UseCode(db, account, body.Text("vcode"), ECodeUse::NewProject, now)) {
            wrong_code_account = account;
            throw CServiceError(SC_DENIED, "wrong verification code");
          }
          EnsureAccount(db, account, now);
          CStatement(db, "INSERT INTO projects (name, created_at) VALUES (?, ?)").Bind(name, now).Run();
          int64_t project_id = db.LastInsertId();
          CStatement(db, "UPDATE accounts SET project_id = ? WHERE account = ?").Bind(project_id, account).Run();
          result["project_id"] = NumberText(project_id);
          LogInfo("project " + std::to_string(project_id) + " created for " + account);
          break;
        }
        case EAccountRequest::GetProject: {
          CStatement q(
              db, "SELECT p.id, p.name FROM accounts a JOIN projects p ON p.id = a.project_id WHERE a.account = ?");
          bool found = q.Bind(Account(body, "mobile")).Next();
          result["project_id"] = found ? NumberText(q.Int(0)) : std::string("0");
          result["project_name"] = found ? q.Text(1) : std::string();
          break;
        }
        case EAccountRequest::UpdateProject: {
          int64_t project_id = body.Id("project_id");
          CStatement owner(db, "SELECT 1 FROM accounts WHERE account = ? AND project_id = ?");
          if (!owner.Bind(Account(body, "mobile"), project_id).Next())
            throw CServiceError(SC_DENIED, "the project does not belong to this account");
          CStatement(db, "UPDATE projects SET name = ? WHERE id = ?").Bind(body.Name("project_name"), project_id).Run();
          break;
        }
      }
    });
    return Reply(SC_OK, "success", result);
  } catch (const CServiceError& e) {
    if (!wrong_code_account.empty()) {
      try {
        CountFailure(db_, wrong_code_account);
      } catch (const std::exception& count_error) {
        LogError(std::string("cannot count a wrong verification code: ") + count_error.what());
      }
    }
    LogWarn(std::string("account request refused: ") + e.what());
    return Reply(e.Code(), e.what());
  } catch (const std::exception& e) {
    LogError(std::string("account request failed: ") + e.what());
    return Reply(SC_INTERNAL, e.what());
  }
}
