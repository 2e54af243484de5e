#include "client/web/ferrund/objects/rootobjects.h"

#include "client/web/ferrund/data/objectlib.h"
#include "client/web/ferrund/objects/browser.h"
#include "client/web/ferrund/objects/scriptblock.h"
#include "client/web/ferrund/objects/webdialog.h"

HRESULT NewRootBrowser(BSTR name, const wchar_t* source, IDispatch** out) {
  return CreateTestObject<CBrowser, IBrowser>(name, source, out,
                                              [&](CBrowser* browser) { browser->Init(ArgText(name)); });
}

HRESULT NewRootWebDialog(BSTR name, const wchar_t* source, IDispatch** out) {
  return CreateTestObject<CWebDialog, IWebDialog>(name, source, out,
                                                  [&](CWebDialog* dialog) { dialog->Init(ArgText(name)); });
}

HRESULT NewScriptBlock(const wchar_t* source, IDispatch** out) {
  if (!out) return E_POINTER;
  CComPtr<IScriptBlock> block;
  HRESULT hr = CreateComObject<CScriptBlock>(&block);
  if (FAILED(hr)) return SetComError(hr, source, L"the script block cannot be created.");
  *out = block.Detach();
  return S_OK;
}

HRESULT LoadRootObjectLib(BSTR path, const wchar_t* source) {
  return CObjectLibManager::GetInstance()->LoadScriptLibrary(ArgText(path), source);
}
