#pragma once
// What the request tests share: a private log folder whose lines a test can read, and a
// private Config.xml beside the test program whose service addresses point at a test server.
#include <string>

// Sends this module's log lines (all levels) to a new temporary folder while it lives.
class CTestLog {
 public:
  CTestLog();
  ~CTestLog();
  CTestLog(const CTestLog&) = delete;
  CTestLog& operator=(const CTestLog&) = delete;
  // Every line written so far.
  std::string Text() const;
  // How many lines contain `needle`.
  int Count(const std::string& needle) const;
  // How many lines were written at or above a level (0 FATAL, 1 ERROR, 2 WARN, ...).
  int CountAtOrAbove(int level) const;

 private:
  std::string m_folder;
};

// Writes "<test program folder>/Config/Config.xml" from the sample of the source tree with
// every service address moved from the local service's default to `baseUrl` (without a
// trailing slash), applies the edits, and makes the configuration store load it anew. The
// test programs that use it live in folders of their own and run one test at a time.
void WriteTestConfig(const std::string& baseUrl, const std::string& extraReplaceFrom = std::string(),
                     const std::string& extraReplaceTo = std::string());
// A short pause between connection attempts for every operation of CHttpClient, so refused
// connections are retried quickly; CHttpClient::ResetSessionOptions restores the table.
void UseShortConnectBackoff();
// Writes a program at `path` that, when started, writes its arguments (one a line, after
// their count) into the file `record` (which appears whole).
void WriteArgumentRecorder(const std::string& path, const std::string& record);
// The text of `record` once it has appeared; "" when it has not within a few seconds.
std::string AwaitFile(const std::string& record);
// Clears the proxy variables, so loopback requests go straight to the test servers.
void ClearProxyEnvironment();
// The folder of the test program.
std::string TestProgramFolder();
// A new empty temporary folder.
std::string MakeTempFolder();
// Reads or writes a whole file; reading a missing file gives "".
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);
