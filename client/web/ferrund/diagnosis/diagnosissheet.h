#pragma once
// CDiagnosisPointSheet: the diagnosis wizard "原因诊断". It only carries what the
// diagnosis page picked to the strategy page and what the strategy page wrote back to
// the caller; the pages do the work.
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"
#include "platform/ui/propsheet.h"

// What each page of the wizard is given before it is shown.
class CDiagnosisInputs {
 public:
  void SetNodeID(const std::wstring& id) { m_nodeId = id; }
  void SetStepID(const std::wstring& id) { m_stepId = id; }
  // The step's stored description and the test object's own.
  void SetStepXml(const std::wstring& xml) { m_stepXml = xml; }
  void SetObjectXml(const std::wstring& xml) { m_objectXml = xml; }

 protected:
  std::wstring m_nodeId, m_stepId, m_stepXml, m_objectXml;
};

class CDiagnosisPointSheet : public CPropertySheet {
 public:
  CDiagnosisPointSheet() : CPropertySheet(L"原因诊断") {}

  void SetScript(const std::wstring& script) { m_script = script; }
  const std::wstring& GetScript() const { return m_script; }
  void SetStepXml(const std::wstring& xml) { m_stepXml = xml; }
  const std::wstring& GetStepXml() const { return m_stepXml; }
  void SetImagePath(const std::wstring& path) { m_imagePath = path; }
  const std::wstring& GetImagePath() const { return m_imagePath; }
  void SetBgImagePath(const std::wstring& path) { m_bgImagePath = path; }
  const std::wstring& GetBgImagePath() const { return m_bgImagePath; }
  void SetObjectClass(const std::wstring& className) { m_objectClass = className; }
  const std::wstring& GetObjectClass() const { return m_objectClass; }
  void SetChromeLayers(const std::wstring& layers) { m_chromeLayers = layers; }
  const std::wstring& GetChromeLayers() const { return m_chromeLayers; }
  void SetIEServerWnd(HWND window) { m_ieServerWnd = window; }
  HWND GetIEServerWnd() const { return m_ieServerWnd; }
  void SetIEElement(IDispatch* element) { m_ieElement = element; }
  IDispatch* GetIEElement() const { return m_ieElement; }

 private:
  std::wstring m_script;
  std::wstring m_stepXml;
  std::wstring m_imagePath;
  std::wstring m_bgImagePath;
  std::wstring m_objectClass;
  std::wstring m_chromeLayers;
  HWND m_ieServerWnd = nullptr;
  CComPtr<IDispatch> m_ieElement;
};
