#pragma once
// CActionDoc: an open action (a module). Its path name is the module id; its steps live on
// the service, so it holds nothing else (but the parent document's owned object) and saving
// stores nothing.
#include <string>

#include "client/ide/vantrel/dialogs/parentdocument.h"

class CActionView;

class CActionDoc : public CParentDocument {
 public:
  const std::wstring& GetModuleId() const { return m_moduleId; }
  void SetModuleId(const std::wstring& moduleId) { m_moduleId = moduleId; }
  CActionView* GetActionView() const;

 private:
  std::wstring m_moduleId;
};
