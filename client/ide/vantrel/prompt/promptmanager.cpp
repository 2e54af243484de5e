#include "client/ide/vantrel/prompt/promptmanager.h"

#include "client/common/cxml/xml.h"
#include "client/common/log/log.h"
#include "client/ide/vantrel/htmlwnd/pagepath.h"
#include "client/ide/vantrel/prompt/promptdlg.h"
#include "platform/base/wide.h"
#include "platform/ui/msgbox.h"

namespace {

CPromptManager* g_instance = nullptr;

// Opens Prompt.xml and finds its "prompt" element, with the log line of what failed.
CXmlNodePtr OpenPromptNode(CXml& xml) {
  if (!xml.Open(CPromptManager::PromptFile())) {
    VL_LOG_ERROR("open Prompt.xml failed");
    return CXmlNodePtr();
  }
  CXmlNodePtr node = xml.SelectSingleNode(L"//root/prompt");
  if (node->IsNull()) {
    VL_LOG_ERROR("web node is null");
    return CXmlNodePtr();
  }
  return node;
}

}  // namespace

CPromptManager* CPromptManager::Instance() {
  if (!g_instance) g_instance = new CPromptManager;
  return g_instance;
}

void CPromptManager::FreeInstance() {
  delete g_instance;
  g_instance = nullptr;
}

std::wstring CPromptManager::PromptFile() { return Utf8ToWide(HtmlAppFolder() + "/Config/Prompt.xml"); }

int CPromptManager::GetFlag(const std::wstring& attribute) {
  CXml xml;
  CXmlNodePtr node = OpenPromptNode(xml);
  if (!node) return 0;
  return node->GetAttributeInt(attribute, 1);
}

void CPromptManager::SetFlag(const std::wstring& attribute, int value) {
  CXml xml;
  CXmlNodePtr node = OpenPromptNode(xml);
  if (!node) return;
  node->SetAttributeInt(attribute, value);
  xml.SaveWithFormatted(PromptFile().c_str(), L"UTF-8");
}

void CPromptManager::ShowPrompt(const std::wstring& attribute, const char* page) {
  // A run started by another program has nobody to read a tip; it must not wait for one.
  if (IsUnattended() || GetFlag(attribute) == 0) return;
  CPromptDlg dialog;
  dialog.SetPage(HtmlAppFolder() + "/html/prompt/" + page);
  if (dialog.DoModal() != IDOK) return;  // closed: the tip comes again
  SetFlag(attribute, dialog.IsNoShow() ? 0 : 1);
}

void CPromptManager::ShowRecordPrompt() { ShowPrompt(L"record", "record.htm"); }
void CPromptManager::ShowRunPrompt() { ShowPrompt(L"run", "run.htm"); }
void CPromptManager::ShowMainPrompt() { ShowPrompt(L"main", "main.htm"); }
