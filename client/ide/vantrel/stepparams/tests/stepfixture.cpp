#include "client/ide/vantrel/stepparams/tests/stepfixture.h"

#include <gtest/gtest.h>

#include <regex>

#include "client/common/controls/vlcombobox.h"

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/stepparams/steprequests.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/reslib.h"

Json::Value Ask(const char* code, const CJsonObjectText& body) {
  std::wstring text;
  CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), text);
  CServerReply reply;
  int status = -1;
  if (!reply.Parse(text) || !reply.ReadCode(&status) || status != 0) return Json::Value();
  return reply.GetBody();
}

Json::Value Settings(const char* code, const std::wstring& stepId) {
  return Ask(code, CJsonObjectText().Add("node_id", CStepFixture::Get().Node().nodeId).Add("step_id", stepId));
}

std::wstring W(const Json::Value& value) { return JsonValueText(value); }

CStepFixture& CStepFixture::Get() {
  static CStepFixture fixture;
  return fixture;
}

CStepFixture::CStepFixture() {
  ClearProxyEnvironment();
  m_service = std::make_unique<CLocalService>(true);
  WriteTestConfig(m_service->BaseUrl());
  // "demo seed added: project 1 case C flow F nodes N1 N2 ..."
  std::smatch match;
  const std::string log = m_service->LogText();
  if (!std::regex_search(log, match, std::regex("case (\\d+) flow (\\d+) nodes (\\d+)")))
    throw std::runtime_error("the demo seed names no node: " + log);
  m_node.caseId = Utf8ToWide(match[1].str());
  m_node.flowId = Utf8ToWide(match[2].str());
  m_node.nodeId = Utf8ToWide(match[3].str());
  for (const Json::Value& node : Ask("GET_FLOW_NODES", CJsonObjectText().Add("flow_id", m_node.flowId)))
    if (W(node["id"]) == m_node.nodeId) m_node.moduleId = W(node["module_id"]);
  GetModuleSteps(m_node.moduleId, &m_node.steps);
}

CBoxRecorder::CBoxRecorder() {
  SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
    texts.push_back(box.text);
    return IDOK;
  });
}

CBoxRecorder::~CBoxRecorder() { SetMessageBoxAnswerer(nullptr); }

CLanguage::CLanguage(const char* language) {
  m_library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
  AfxSetResourceHandle(static_cast<HINSTANCE>(m_library));
}

CLanguage::~CLanguage() {
  AfxSetResourceHandle(nullptr);
  if (m_library) FreeResourceLibrary(static_cast<HINSTANCE>(m_library));
}

bool SelectText(wxWindow* window, int id, const std::wstring& text) {
  auto* combo = dynamic_cast<CVLComboBox*>(window->FindWindow(id));
  const int index = combo ? combo->FindString(text) : wxNOT_FOUND;
  if (index == wxNOT_FOUND) return false;
  combo->SetSelection(index);
  wxCommandEvent changed(wxEVT_COMBOBOX, id);
  changed.SetEventObject(combo);
  combo->GetEventHandler()->ProcessEvent(changed);
  return true;
}

std::wstring SelectedText(wxWindow* window, int id) {
  auto* combo = dynamic_cast<CVLComboBox*>(window->FindWindow(id));
  return combo && combo->GetSelection() != wxNOT_FOUND ? combo->GetString(combo->GetSelection()).ToStdWstring()
                                                       : std::wstring();
}
