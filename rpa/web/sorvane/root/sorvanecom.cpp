#include "rpa/web/sorvane/root/sorvanecom.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/data/objectlib.h"
#include "client/web/ferrund/objects/rootobjects.h"
#include "client/web/ferrund/objects/testobject.h"

namespace {

const wchar_t kSource[] = L"SorvaneCom";

}  // namespace

HRESULT CSorvaneCom::Browser(BSTR name, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch** pVal) {
  VL_LOG_ENTER();
  return NewRootBrowser(name, kSource, pVal);
}

HRESULT CSorvaneCom::WebDialog(BSTR bstrName, IDispatch** pVal) {
  VL_LOG_ENTER();
  return NewRootWebDialog(bstrName, kSource, pVal);
}

HRESULT CSorvaneCom::Script(BSTR, IDispatch** pVal) {
  VL_LOG_ENTER();
  return NewScriptBlock(kSource, pVal);
}

HRESULT CSorvaneCom::LoadObjectLib(BSTR bstrPathName) {
  VL_LOG_ENTER();
  return CObjectLibManager::GetInstance()->LoadScriptLibrary(ArgText(bstrPathName), kSource);
}
