// vl-crashreport: started by the crash handler of a faulting process. Writes <base>.rpt and
// <base>.dmp while the process is held, releases it, then (detached) mails both files.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "client/common/config/config.h"
#include "client/common/excepthandler/crashfault.h"
#include "client/common/excepthandler/crashmail.h"
#include "client/common/excepthandler/crashnotice.h"
#include "client/common/excepthandler/processsnapshot.h"
#include "client/common/excepthandler/reportwriter.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"

namespace {

bool WriteNewFile(const std::string& path, const std::string& bytes) {
  unlink(path.c_str());  // a file left by another user or with other rights is not reused
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool ok = done == bytes.size() && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

void Detach() {
  setsid();
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
  }
}

void Mail(const std::string& dumpPath, const std::string& reportPath) {
  CrashMailAccount account;
  std::string reason;
  if (!LoadCrashMailAccount(&account, &reason)) {
    VL_LOG_INFO("no crash mail is sent: " + reason);
    return;
  }
  const std::string login = WideToUtf8(CConfig::GetInstance()->GetLoginMobile());
  std::string error;
  if (SendCrashMail(account, login, dumpPath, reportPath, &error) == 0) {
    VL_LOG_INFO("send exception email succeed.");
  } else {
    VL_LOG_ERROR(L"邮件发送失败：" + Utf8ToWide(error));
  }
}

// The mail goes while the notice is up: a user who leaves the box open delays nothing.
void NoticeAndMail(const std::string& dumpPath, const std::string& reportPath) {
  std::thread mail(Mail, dumpPath, reportPath);
  ShowCrashNotice();
  mail.join();
}

}  // namespace

int main(int argc, char** argv) {
  CrashFault fault;
  std::string reason;
  if (!ParseCrashFault(argc, argv, &fault, &reason)) {
    std::fprintf(stderr, "vl-crashreport: %s\n", reason.c_str());
    return 2;
  }
  VL_LOG_ENTER_AS("CExceptionReport::UnhandledExceptionFilter");
  const std::string reportPath = fault.reportBase + ".rpt";
  const std::string dumpPath = fault.reportBase + ".dmp";

  std::string report, dump;
  {
    CProcessSnapshot snapshot;
    std::string threadsError;
    if (!snapshot.ReadModules(fault.pid, &threadsError) || !snapshot.ReadThreads(&threadsError)) {
      VL_LOG_ERROR("the crashed process cannot be read: " + threadsError);
    }
    report = WriteExceptionReport(fault, snapshot, threadsError);
    dump = WriteMiniDump(fault, snapshot);
  }  // the process is released here
  if (!WriteNewFile(reportPath, report)) {
    VL_LOG_ERROR("Create rpt File Failed.");
    return 1;
  }
  if (!WriteNewFile(dumpPath, dump)) {
    VL_LOG_ERROR("Create Dump File Failed.");
    return 1;
  }
  VL_LOG_INFO("Create Files Succeed.");

  // The crashed process waits for this one; the notice and the mail go on without it.
  pid_t child = fork();
  if (child == 0) {
    Detach();
    NoticeAndMail(dumpPath, reportPath);
    _exit(0);
  }
  if (child < 0) VL_LOG_ERROR("the crash mail cannot be started: fork failed");
  return 0;
}
