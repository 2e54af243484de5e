// The run's files: a private folder per run, and in it the run script and the running XML
// file of each node.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "client/common/cxml/xml.h"
#include "client/common/file/fileutil.h"
#include "client/common/log/log.h"
#include "client/common/text/pythonliteral.h"
#include "client/common/text/textutil.h"
#include "client/web/lumbrel/run/runthread.h"
#include "platform/base/wide.h"

namespace {

constexpr const char* kScriptHeader =
    "#!/usr/bin/env python\r\n"
    "##### coding:utf8\r\n"
    "import sys\r\n"
    "sys.path.append(sys.argv[1].split(',')[0])\r\n"
    "from run import *\r\n";
// A script that played to its end ends its interpreter at once (run.py's EndScript).
constexpr const wchar_t* kScriptEnd = L"\r\nEndScript()\r\n";

// Creates "<folder>/vl_<hex>.py" that did not exist before; -1 when no name could be had.
int CreateScriptFile(const std::string& folder, std::string* path) {
  static thread_local std::mt19937 random{std::random_device{}()};
  for (int tries = 0; tries < 100; ++tries) {
    char name[32];
    snprintf(name, sizeof name, "vl_%X.py", unsigned(random() & 0xFFFFF));
    std::string candidate = folder + "/" + name;
    int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) {
      *path = candidate;
      return fd;
    }
  }
  return -1;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

CRunThread::~CRunThread() {
  if (m_thread.joinable()) {
    Stop();
    Join();
  }
  RemoveRunFolder();
}

const std::string& CRunThread::RunFolder() {
  if (m_runFolder.empty()) {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vl-run-XXXXXX";
    if (mkdtemp(pattern.data())) m_runFolder = pattern;  // mkdtemp makes it 0700
  }
  return m_runFolder;
}

void CRunThread::RemoveRunFolder() {
  if (m_runFolder.empty()) return;
  DeleteFolder(Utf8ToWide(m_runFolder));
  m_runFolder.clear();
}

BOOL CRunThread::CreateRunningScript(const std::vector<StepData>& steps, std::wstring& scriptPath) {
  VL_LOG_ENTER();
  std::wstring text = Utf8ToWide(kScriptHeader);
  for (const StepData& step : steps) {
    std::wstring objectText, methodName, unused;
    if (!GetStepScript(step.stepId, objectText, methodName, unused)) return FALSE;
    if (EqualsIgnoringCase(methodName, L"Script")) {
      const std::wstring name = PythonStringLiteral(step.name);
      text += L"\r\nScript(" + name + L").BeginRun(" + name + L")\r\n" + objectText + L"\r\nScript(" + name +
              L").EndRun(" + name + L")\r\n";
      continue;
    }
    if (!IsPythonIdentifier(methodName))
      return Fail("step " + WideToUtf8(step.stepId) +
                  " names a method that is no identifier: " + WideToUtf8(methodName));
    if (objectText.find_first_of(L"\r\n") != std::wstring::npos)
      return Fail("the object text of step " + WideToUtf8(step.stepId) + " holds a line break");
    text += objectText + methodName + L"(" + step.params + L")\r\n";
  }
  text += kScriptEnd;

  const std::string& folder = RunFolder();
  if (folder.empty()) return Fail("no private folder for the run could be made");
  std::string path;
  int fd = CreateScriptFile(folder, &path);
  if (fd < 0) return Fail("create running script file failed.");
  bool written = WriteAll(fd, WideToUtf8(text));
  written = close(fd) == 0 && written;
  if (!written) {
    unlink(path.c_str());
    return Fail("create running script file failed.");
  }
  scriptPath = Utf8ToWide(path);
  return TRUE;
}

BOOL CRunThread::CreateRunningXml(const std::vector<StepData>& steps, const std::wstring& scriptPath,
                                  std::wstring& xmlPath) {
  VL_LOG_ENTER();
  CXml running;
  if (!running.LoadXml(L"<Root version=\"6.0\"/>")) return Fail("create running xml file failed.");
  CXmlNodePtr root = running.GetRoot();
  for (const StepData& step : steps) {
    std::wstring objectXml;
    if (!GetStepXML(step.stepId, objectXml)) return FALSE;
    CXml described;
    if (objectXml.empty() || !described.LoadXml(objectXml)) continue;  // nothing to describe
    CXmlNodePtr object = described.GetRoot()->GetChild(L"Object", TRUE);
    object->Detach();
    root->AppendChild(object);
    described.Close();
  }
  size_t dot = scriptPath.rfind(L'.');
  xmlPath = (dot == std::wstring::npos ? scriptPath : scriptPath.substr(0, dot)) + L".xml";
  // Saved as any document is (by the umask), then made as private as the script: the run's
  // folder is the user's alone, so nobody can open it between the two.
  if (!running.SaveWithFormatted(xmlPath.c_str(), L"UTF-8") || chmod(WideToUtf8(xmlPath).c_str(), 0600) != 0) {
    VL_LOG_ERROR(L"保存失败");
    return Fail("create running xml file failed.");
  }
  return TRUE;
}
