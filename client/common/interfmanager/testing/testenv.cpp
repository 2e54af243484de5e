#include "client/common/interfmanager/testing/testenv.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "client/common/config/config.h"
#include "client/common/interfmanager/httpclient.h"
#include "client/common/log/log.h"
#include "platform/base/module.h"

std::string MakeTempFolder() {
  char tmpl[] = "/tmp/vl-http-test-XXXXXX";
  return mkdtemp(tmpl);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteWholeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

CTestLog::CTestLog() : m_folder(MakeTempFolder()) {
  CLog::SetFolder(m_folder);
  setenv(CLog::GetLevelVariable().c_str(), "TRACE", 1);
}

CTestLog::~CTestLog() {
  CLog::SetFolder(std::string());
  std::filesystem::remove_all(m_folder);
}

std::string CTestLog::Text() const {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder)) all += ReadWholeFile(entry.path().string());
  return all;
}

int CTestLog::Count(const std::string& needle) const {
  if (needle.empty()) return 0;
  std::string text = Text();
  int n = 0;
  for (size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + needle.size())) ++n;
  return n;
}

void UseShortConnectBackoff() {
  for (int op = 0; op < HTTP_OP_COUNT; ++op) {
    SHttpSessionOptions o = CHttpClient::GetSessionOptions(static_cast<EHttpOperation>(op));
    o.backoffMs = 10;
    CHttpClient::SetSessionOptions(static_cast<EHttpOperation>(op), o);
  }
}

void WriteArgumentRecorder(const std::string& path, const std::string& record) {
  WriteWholeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record + ".tmp'\n/bin/mv '" + record +
                           ".tmp' '" + record + "'\n");
  chmod(path.c_str(), 0755);
}

std::string AwaitFile(const std::string& record) {
  for (int i = 0; i < 100 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return ReadWholeFile(record);
}

void ClearProxyEnvironment() {
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    unsetenv(name);
}

int CTestLog::CountAtOrAbove(int level) const {
  const std::string letters = std::string("FEWIDT").substr(0, static_cast<size_t>(level) + 1);
  std::istringstream lines(Text());
  int n = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 1 && line[1] == '-' && letters.find(line[0]) != std::string::npos) ++n;
  return n;
}

std::string TestProgramFolder() { return ThisModuleFolder(); }

void WriteTestConfig(const std::string& baseUrl, const std::string& extraFrom, const std::string& extraTo) {
  std::string text = ReadWholeFile(std::string(VL_SOURCE_DIR) + "/client/common/config/Config.xml");
  const std::string local = "http://127.0.0.1:18765";
  for (size_t pos = text.find(local); pos != std::string::npos; pos = text.find(local, pos + baseUrl.size()))
    text.replace(pos, local.size(), baseUrl);
  if (!extraFrom.empty()) {
    size_t pos = text.find(extraFrom);
    if (pos != std::string::npos) text.replace(pos, extraFrom.size(), extraTo);
  }
  std::string folder = TestProgramFolder() + "/Config";
  std::filesystem::create_directories(folder);
  WriteWholeFile(folder + "/Config.xml", text);
  CConfig::FreeInstance();
}
