#include "client/web/ferrund/objects/ferrundcom.h"

#include "client/common/config/runconfig.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/data/flowdata.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/objects/testobject.h"
#include "platform/base/wide.h"
#include "platform/user/winuser.h"

namespace {

const wchar_t* const kSource = CFerrundCom::kSource;

HRESULT Fail(HRESULT hr, const std::wstring& why) {
  VL_LOG_ERROR(why);
  return SetComError(hr, kSource, why);
}

}  // namespace

void CFerrundCom::BeforeLibraryLoad() { CObjectData::ForgetStepAnswers(); }

HRESULT CFerrundCom::SetCallBackWnd(LONG lCallBackWnd) {
  VL_LOG_ENTER();
  if (lCallBackWnd == 0) return Fail(E_FAIL, L"input params error.");
  HWND wnd = LongToHwnd(lCallBackWnd);
  PostMessage(wnd, WM_SCRIPT_RUNNING, 0, 0);
  FerrundApp().SetCallBackWnd(wnd);
  return S_OK;
}

HRESULT CFerrundCom::SetProjectID(BSTR bstrProjectID) {
  VL_LOG_ENTER();
  CObjectData::ForgetStepAnswers();
  CRunConfig::GetInstance()->Load(ArgText(bstrProjectID));
  return S_OK;
}

HRESULT CFerrundCom::SetUserID(BSTR bstrUserID) {
  VL_LOG_ENTER();
  CObjectData::ForgetStepAnswers();
  CRunConfig::GetInstance()->SetUserId(ArgText(bstrUserID));
  return S_OK;
}

HRESULT CFerrundCom::SetModuleID(BSTR bstrModuleID) {
  VL_LOG_ENTER();
  FerrundApp().SetModuleID(ArgText(bstrModuleID));
  return S_OK;
}

HRESULT CFerrundCom::SetNodeID(BSTR bstrNodeID) {
  VL_LOG_ENTER();
  CObjectData::ForgetStepAnswers();
  FerrundApp().SetNodeID(ArgText(bstrNodeID));
  return S_OK;
}

HRESULT CFerrundCom::GetData(BSTR bstrFlowName, BSTR bstrKey, BSTR* pVal) {
  VL_LOG_ENTER();
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  const std::wstring flowName = ArgText(bstrFlowName), key = ArgText(bstrKey);
  if (flowName.empty() || key.empty()) return Fail(E_FAIL, L"input params error.");
  std::wstring why;
  CaseFlow flow;
  BOOL found = FALSE;
  if (!FindCaseFlow(FerrundApp().GetNodeID(), flowName, &flow, &found, &why)) return SetComError(E_FAIL, kSource, why);
  if (!found) return S_OK;  // no such flow: a null value
  std::wstring value;
  if (!ReadFlowValue(flow.id, key, &value, &why)) return SetComError(E_FAIL, kSource, why);
  *pVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
  return *pVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT CFerrundCom::SetData(BSTR bstrFlowName, BSTR bstrKey, BSTR bstrValue) {
  VL_LOG_ENTER();
  const std::wstring flowName = ArgText(bstrFlowName), key = ArgText(bstrKey), value = ArgText(bstrValue);
  if (flowName.empty() || key.empty() || value.empty()) return Fail(E_FAIL, L"input params error.");
  std::wstring why;
  CaseFlow flow;
  BOOL found = FALSE;
  if (!FindCaseFlow(FerrundApp().GetNodeID(), flowName, &flow, &found, &why)) return SetComError(E_FAIL, kSource, why);
  if (!found) return Fail(E_FAIL, L"no flow named " + flowName + L" in this case.");
  if (!WriteFlowValue(flow.id, key, value, &why)) return SetComError(E_FAIL, kSource, why);
  return S_OK;
}
