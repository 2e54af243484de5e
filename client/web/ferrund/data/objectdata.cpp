#include "client/web/ferrund/data/objectdata.h"

#include <map>
#include <utility>

#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/data/objectlib.h"

namespace {

bool IsContainer(const std::wstring& className) {
  for (const wchar_t* name : {L"Browser", L"Page", L"Frame"}) {
    if (EqualsIgnoringCase(className, name)) return true;
  }
  return false;
}

// A node's module, a module's step for an object name and a step's identification stay as
// they are while a run script plays, and every line of the script asks for them again: each
// is asked of the service once per run context. Only answers are kept; a failed question is
// asked again. A new context (ids, library) may meet another service or database reusing
// the same ids, so setting one forgets them (CObjectData::ForgetStepAnswers).
struct StepAnswers {
  std::map<std::wstring, std::wstring> moduleOfNode;
  std::map<std::pair<std::wstring, std::wstring>, std::wstring> stepOfObject;  // (module, object name)
  std::map<std::pair<std::wstring, std::wstring>, IdentifInfo> identifOfStep;  // (node, step)
};

StepAnswers& KnownAnswers() {
  static StepAnswers known;
  return known;
}

}  // namespace

void CObjectData::ForgetStepAnswers() {
  StepAnswers& known = KnownAnswers();
  known.moduleOfNode.clear();
  known.stepOfObject.clear();
  known.identifOfStep.clear();
}

void CObjectData::BindStep(const std::wstring& name) {
  if (!CurrentEdition().serviceRequests) return;
  StepAnswers& known = KnownAnswers();
  m_nodeId = FerrundApp().GetNodeID();
  std::wstring moduleId;
  auto module = known.moduleOfNode.find(m_nodeId);
  if (module != known.moduleOfNode.end()) {
    moduleId = module->second;
  } else if (GetModuleID(m_nodeId, moduleId)) {
    known.moduleOfNode.emplace(m_nodeId, moduleId);
  }
  auto key = std::make_pair(moduleId, name);
  auto step = known.stepOfObject.find(key);
  if (step != known.stepOfObject.end()) {
    m_stepId = step->second;
  } else if (CActionCommon::GetStepID(moduleId, name, m_stepId)) {
    known.stepOfObject.emplace(std::move(key), m_stepId);
  }
}

void CObjectData::Init(const std::wstring& name) {
  VL_LOG_ENTER();
  BindStep(name);
  // A Browser heads the lines of its pages' steps too: its own step starts with its own
  // action (browser.cpp), or each later line would mark that step running again.
  if (!IsContainer(m_className)) CResultCommon::SetObjectResult(this, EStepStatus::Started);
  CObjectRef object;
  if (CObjectLibManager::GetInstance()->GetObjectNode(m_className, name, &object) != S_OK) {
    VL_LOG_ERROR(L"Browser Failed Get Xml Node.");
    return;
  }
  m_object = object;
  m_node = object.Node();
  object.index->SetMicClass(object.entry);
}

void CObjectData::Init(const std::shared_ptr<CObjectData>& parent, const std::wstring& name) {
  m_parent = parent;
  m_name = name;
  BindStep(name);
  if (LOG_LEVEL_INFO <= CLog::GetLevel())
    VL_LOG_INFO(L"name:" + name + L" stepid:" + m_stepId + L" nodeid:" + m_nodeId);
  if (!parent || parent->m_node.IsNull()) {
    VL_LOG_ERROR(L"Parent Object XmlDomNode Is Null.");
    return;
  }
  CObjectRef object = parent->m_object.Child(m_className, name);
  if (object.IsNull()) {
    VL_LOG_ERROR(L"InitNode Failed.");
    return;
  }
  m_object = object;
  m_node = object.Node();
  m_node.GetAttribute(L"BgImage", &m_bgImage);
  object.index->SetMicClass(object.entry);
  if (!IsContainer(m_className)) UseIdentificationByText();
}

// A step identified by text gets a description of its own, rewritten for that; the
// library stays as it is.
void CObjectData::UseIdentificationByText() {
  auto& identifOfStep = KnownAnswers().identifOfStep;
  auto key = std::make_pair(m_nodeId, m_stepId);
  auto known = identifOfStep.find(key);
  if (known == identifOfStep.end()) {
    IdentifInfo info;
    if (!GetIdentifInfo(m_nodeId, m_stepId, &info)) return;
    known = identifOfStep.emplace(std::move(key), std::move(info)).first;
  }
  const IdentifInfo& info = known->second;
  if (info.source <= 0) return;
  std::wstring rewritten;
  XmlDocument document;
  if (!UpdateXmlForIdentFind(m_node.Xml(), info.value, rewritten) ||
      FAILED(XmlDocument::LoadXml(rewritten, &document))) {
    VL_LOG_ERROR(L"UpdateXmlForIdentFind Failed.");
    return;
  }
  VL_LOG_INFO(rewritten);
  m_node = document.DocumentElement();
  m_object = CObjectRef();  // a description standing alone has no library around it
}

BOOL CObjectData::GetXml(std::wstring& xml) const {
  VL_LOG_ENTER();
  if (m_node.IsNull()) {
    xml.clear();
    return FALSE;
  }
  xml = m_node.Xml();
  VL_LOG_INFO(xml);
  return TRUE;
}

BOOL CObjectData::UpdateXmlForIdentFind(const std::wstring& xml, const std::wstring& text, std::wstring& rewritten) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(xml, &document))) {
    VL_LOG_ERROR(L"LoadXml Faild.");
    return FALSE;
  }
  XmlNode root = document.DocumentElement();
  if (root.IsNull()) {
    VL_LOG_ERROR(L"GetRoot Faild.");
    return FALSE;
  }
  if (FAILED(root.SetAttribute(L"identtype", L"", L"1"))) {
    VL_LOG_ERROR(L"SetAttribute identtype Faild.");
    return FALSE;
  }
  XmlNodeList items = document.AsNode().SelectNodes(L"//Object/Properties/item");
  if (items.Length() == 0) {
    VL_LOG_ERROR(L"SelectNodes Faild.");
    return FALSE;
  }
  for (long i = 0; i < items.Length(); ++i) {
    XmlNode item = items.Item(i);
    std::wstring name;
    item.GetAttribute(L"name", &name);
    const bool matched = name == L"html tag" || name == L"outertext";
    item.SetAttribute(L"match", L"", matched ? L"1" : L"0");
    if (name == L"outertext") item.SetAttribute(L"value", L"", text);
    if (name == L"index") item.SetAttribute(L"value", L"", L"0");
  }
  rewritten = document.Xml();
  return TRUE;
}
