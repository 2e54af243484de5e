#pragma once
// The script block: brackets a step of free script text, reporting it started and done.
#include "client/common/stepaction/runningstatus.h"
#include "client/web/ferrund/app/ferrundids.h"
#include "client/web/ferrund/objects/iferrund.h"
#include "platform/com/object.h"
#include "platform/com/server.h"

class CScriptBlock : public CComObjectRoot, public CDispatchImpl<IScriptBlock> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_ScriptBlock, nullptr, 0, L"ScriptBlock Class", L"Apartment", LIBID_FerrundLib, GUID_NULL, true, L"1.0"};
  using Interfaces = InterfaceList<IScriptBlock>;
  STDMETHODIMP BeginRun(BSTR name) override;
  STDMETHODIMP EndRun(BSTR name) override;

 private:
  static void Report(BSTR name, EStepStatus status);
};
