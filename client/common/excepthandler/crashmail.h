#pragma once
// Mailing a crash report: the dump, then the report, to the crash-mail account over SMTP.
//
// The account lives in Config/crashmail.xml beside the program (VL_CRASHMAIL_FILE names
// another file), never in the program:
//   <crashmail><host>smtp.example.com:587</host><address>crash@example.com</address>
//             <user>crash</user><password>...</password></crashmail>
// The file must not be readable by others. Mail to any host but loopback goes over TLS with
// the certificate verified; loopback may be plain.
#include <string>

struct CrashMailAccount {
  std::string host;  // "name[:port]"
  std::string address;
  std::string user;
  std::string password;
};

// FALSE with a reason when the file is missing, open to others or incomplete.
bool LoadCrashMailAccount(CrashMailAccount* account, std::string* reason);

// Sends the mail: subject "Vantrel 崩溃信息", body "用户账号：<account>", in GB2312.
// 0, or -1 with the cause in *error.
int SendCrashMail(const CrashMailAccount& account, const std::string& loginAccount, const std::string& dumpPath,
                  const std::string& reportPath, std::string* error);
