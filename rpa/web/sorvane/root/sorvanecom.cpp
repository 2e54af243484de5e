#include "rpa/web/sorvane/root/sorvanecom.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/data/objectlib.h"
#include "client/web/ferrund/objects/rootobjects.h"
#include "client/web/ferrund/objects/testobject.h"

namespace {

const wchar_t kSource[] = L"SorvaneCom";

void Enter(const wchar_t* method) {
  if (LOG_LEVEL_TRACE <= CLog::GetLevel()) VL_LOG_TRACE(std::wstring(L"Entering CSorvaneCom::") + method);
}

}  // namespace

HRESULT CSorvaneCom::Browser(BSTR name, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch** pVal) {
  Enter(L"Browser");
  return NewRootBrowser(name, kSource, pVal);
}

HRESULT CSorvaneCom::WebDialog(BSTR bstrName, IDispatch** pVal) {
  Enter(L"WebDialog");
  return NewRootWebDialog(bstrName, kSource, pVal);
}

HRESULT CSorvaneCom::Script(BSTR, IDispatch** pVal) {
  Enter(L"Script");
  return NewScriptBlock(kSource, pVal);
}

HRESULT CSorvaneCom::LoadObjectLib(BSTR bstrPathName) {
  Enter(L"LoadObjectLib");
  return CObjectLibManager::GetInstance()->LoadScriptLibrary(ArgText(bstrPathName), kSource);
}
