#include "client/web/lumbrel/run/runningmanager.h"

#include <unistd.h>

#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "platform/base/host_group.h"
#include "platform/base/json_text.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"

CRunningManager* CRunningManager::GetInstance() {
  static CRunningManager* manager = new CRunningManager();  // lives as long as the process
  return manager;
}

CRunningManager::CRunningManager() : m_scriptFolder(ThisModuleFolder() + "/script") { m_runner.SetOwner(this); }

void CRunningManager::SetRunIds(const std::wstring& projectId, const std::wstring& userId) {
  m_projectId = projectId;
  m_userId = userId;
  m_idsSet = true;
}

BOOL CRunningManager::FindInterpreter() { return access(m_interpreter.c_str(), X_OK) == 0 ? TRUE : FALSE; }

BOOL CRunningManager::Run(HWND dialog, const std::wstring& scriptPath, const std::wstring& nodeId) {
  {
    std::lock_guard<std::mutex> hold(m_outputLock);
    m_output.clear();
  }
  m_runner.ClearLastEnd();
  std::string project = WideToUtf8(m_idsSet ? m_projectId : CRunConfig::GetInstance()->GetProjectId());
  std::string user = WideToUtf8(m_idsSet ? m_userId : CRunConfig::GetInstance()->GetUserId());
  std::string node = WideToUtf8(nodeId);
  std::string folder = m_scriptFolder + "/";
  // The run module splits its argument at commas: a comma inside a field would shift the rest.
  for (const std::string* field : {&folder, &project, &user, &node}) {
    if (field->find(',') != std::string::npos) {
      OnOutput(L"Redirect console error: a comma in the run argument: " + Utf8ToWide(*field) + L"\r\n");
      return FALSE;
    }
  }
  std::string argument = folder + "," + std::to_string(HandleToLong(dialog)) + "," + project + "," + user + "," + node;
  std::vector<std::string> argv = {m_interpreter, WideToUtf8(scriptPath), argument};
  const std::vector<std::string> environment = Environment();
  VL_LOG_INFO(m_interpreter + " " + argv[1] + " " + argument);
  // The next node's interpreter loads ahead while this one plays (script/warmstart.py).
  CRunner::WarmStart warm;
  if (!WarmStartFor(&warm)) return m_runner.Start(argv, environment);
  warm.line = "[";
  AppendJsonString(&warm.line, argv[1]);
  warm.line += ",";
  AppendJsonString(&warm.line, argument);
  warm.line += "]";
  return m_runner.Start(argv, environment, &warm);
}

std::vector<std::string> CRunningManager::Environment() const {
  std::vector<std::string> environment = {"PYTHONSAFEPATH=1", "PYTHONPATH=" + m_scriptFolder, "PYTHONUNBUFFERED=1",
                                          "PYTHONIOENCODING=utf-8"};
  // The browser a node starts stays for the next node, and ends with this program.
  if (pid_t group = HostProcessGroup(); group > 0)
    environment.push_back(std::string(kHostGroupVariable) + "=" + std::to_string(group));
  return environment;
}

bool CRunningManager::WarmStartFor(CRunner::WarmStart* warm) const {
  const std::string warmStart = m_scriptFolder + "/warmstart.py";
  if (m_warmStartDelayMs < 0 || access(warmStart.c_str(), R_OK) != 0) return false;
  warm->argv = {m_interpreter, warmStart};
  warm->delayMs = m_warmStartDelayMs;
  return true;
}

void CRunningManager::StartAhead() {
  CRunner::WarmStart warm;
  if (WarmStartFor(&warm)) m_runner.StartAhead(warm, Environment());
}

std::wstring CRunningManager::GetOutput() {
  std::lock_guard<std::mutex> hold(m_outputLock);
  return m_output;
}

void CRunningManager::OnOutput(const std::wstring& text) {
  VL_LOG_INFO(text);
  std::lock_guard<std::mutex> hold(m_outputLock);
  m_output += text;
}
