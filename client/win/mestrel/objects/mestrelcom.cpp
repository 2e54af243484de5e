#include "client/win/mestrel/objects/mestrelcom.h"

#include "client/common/config/runconfig.h"
#include "client/common/file/pathutil.h"
#include "client/common/log/log.h"
#include "client/win/mestrel/data/objectlib.h"
#include "client/win/mestrel/objects/containers.h"
#include "client/win/mestrel/report/resultcom.h"
#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"

namespace {

std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

}  // namespace

HRESULT CMestrelCom::Window(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) {
  VL_LOG_ENTER();
  return CreateBoundObject<CWindowEx, IWindowEx>(nullptr, {a, b, c, d, e, f, g, h}, pVal);
}

HRESULT CMestrelCom::Dialog(BSTR a, BSTR b, BSTR c, BSTR d, BSTR e, BSTR f, BSTR g, BSTR h, IDispatch** pVal) {
  VL_LOG_ENTER();
  return CreateBoundObject<CDialogExEx, IDialogEx>(nullptr, {a, b, c, d, e, f, g, h}, pVal);
}

HRESULT CMestrelCom::LoadObjectLib(BSTR bstrPathName) {
  VL_LOG_ENTER();
  const std::wstring library = ReplaceExtension(Text(bstrPathName), L".xml");  // beside the script
  if (!XmlIsReadableFile(WideToUtf8(library))) {
    VL_LOG_ERROR(L"未找到资源文件: " + library);
    return ReportComError(E_FAIL);
  }
  return ReportComError(CObjectLibManagerEx::GetInstance()->Open(library));
}

HRESULT CMestrelCom::SetCallBackWnd(LONG lCallBackWnd) {
  VL_LOG_ENTER();
  CResultCom::GetInstance()->SetCallBackWnd(LongToHwnd(lCallBackWnd));
  return S_OK;
}

HRESULT CMestrelCom::SetProjectID(BSTR bstrProjectID) {
  CRunConfig::GetInstance()->Load(Text(bstrProjectID));
  return S_OK;
}

HRESULT CMestrelCom::SetUserID(BSTR bstrUserID) {
  CRunConfig::GetInstance()->SetUserId(Text(bstrUserID));
  return S_OK;
}

HRESULT CMestrelCom::SetRunType(LONG lRunType) {
  VL_LOG_ENTER();
  CResultCom::GetInstance()->SetRunType(lRunType);
  return S_OK;
}

HRESULT CMestrelCom::SetModuleID(BSTR bstrModuleID) {
  VL_LOG_ENTER();
  CResultCom::GetInstance()->SetModuleID(Text(bstrModuleID));
  return S_OK;
}

HRESULT CMestrelCom::SetNodeID(BSTR bstrNodeID) {
  VL_LOG_ENTER();
  CResultCom::GetInstance()->SetNodeID(Text(bstrNodeID));
  return S_OK;
}
