#pragma once
// The local service (vantrel-service from the build's stage folder) on a free loopback port,
// with a private database, file folder, client key and log, for as long as the object lives.
// It names its key file in VL_CLIENT_KEY_FILE, so that the test process and the programs it
// starts sign their requests with it; VL_TEST_SCRIPTS_LIB names the folder of the Python
// signing helper (service_auth.py) for the Python stand-ins of a test.
#include <sys/types.h>

#include <string>

class CLocalService {
 public:
  // `seedDemo`: with the demo project (project 1, its modules, a case and a flow).
  explicit CLocalService(bool seedDemo = false);  // throws std::runtime_error when it does not come up
  ~CLocalService();
  CLocalService(const CLocalService&) = delete;
  CLocalService& operator=(const CLocalService&) = delete;

  // "http://127.0.0.1:PORT", without a trailing slash.
  const std::string& BaseUrl() const { return m_baseUrl; }
  const std::string& KeyFile() const { return m_keyFile; }
  // Its SQLite database, for reading what it stored.
  std::string DatabasePath() const { return m_folder + "/service.db"; }
  // The service's log so far (it names the verification codes it would have sent).
  std::string LogText() const;

 private:
  void Stop();

  std::string m_folder;
  std::string m_baseUrl;
  std::string m_keyFile;
  std::string m_logFile;
  pid_t m_pid = -1;
};
