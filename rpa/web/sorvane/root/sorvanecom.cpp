#include "rpa/web/sorvane/root/sorvanecom.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/data/objectlib.h"
#include "client/web/ferrund/objects/browser.h"
#include "client/web/ferrund/objects/scriptblock.h"
#include "client/web/ferrund/objects/webdialog.h"

namespace {

const wchar_t kSource[] = L"SorvaneCom";

void Enter(const wchar_t* method) {
  if (LOG_LEVEL_TRACE <= CLog::GetLevel()) VL_LOG_TRACE(std::wstring(L"Entering CSorvaneCom::") + method);
}

}  // namespace

HRESULT CSorvaneCom::Browser(BSTR name, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch** pVal) {
  Enter(L"Browser");
  return CreateTestObject<CBrowser, IBrowser>(name, kSource, pVal,
                                              [&](CBrowser* browser) { browser->Init(ArgText(name)); });
}

HRESULT CSorvaneCom::WebDialog(BSTR bstrName, IDispatch** pVal) {
  Enter(L"WebDialog");
  return CreateTestObject<CWebDialog, IWebDialog>(bstrName, kSource, pVal,
                                                  [&](CWebDialog* dialog) { dialog->Init(ArgText(bstrName)); });
}

HRESULT CSorvaneCom::Script(BSTR, IDispatch** pVal) {
  Enter(L"Script");
  if (!pVal) return E_POINTER;
  CComPtr<IScriptBlock> block;
  HRESULT hr = CreateComObject<CScriptBlock>(&block);
  if (FAILED(hr)) return SetComError(hr, kSource, L"the script block cannot be created.");
  *pVal = block.Detach();
  return S_OK;
}

HRESULT CSorvaneCom::LoadObjectLib(BSTR bstrPathName) {
  Enter(L"LoadObjectLib");
  return CObjectLibManager::GetInstance()->LoadScriptLibrary(ArgText(bstrPathName), kSource);
}
