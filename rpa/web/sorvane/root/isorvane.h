#pragma once
// The process-automation package's root interface: four members, with the dispatch ids and
// the interface id of the web package's root.
#include "client/web/ferrund/objects/iferrund.h"

struct ISorvaneCom : IDispatch {
  STDMETHOD(Browser)(VL_FERRUND_NAME_ARGS, IDispatch** pVal) = 0;
  STDMETHOD(Script)(BSTR bstrInput1, IDispatch** pVal) = 0;
  STDMETHOD(WebDialog)(BSTR bstrName, IDispatch** pVal) = 0;
  STDMETHOD(LoadObjectLib)(BSTR bstrPathName) = 0;
};
VL_DEFINE_IID(ISorvaneCom, "{57B3371E-9B28-4148-98CC-648FBE0A7E35}")

VL_BEGIN_DISP_MAP(ISorvaneCom)
VL_DISP_METHOD(L"Browser", 1, &ISorvaneCom::Browser, VL_FERRUND_NAMES, L"pVal")
VL_DISP_METHOD(L"Script", 2, &ISorvaneCom::Script, L"[optional] bstrInput1", L"pVal")
VL_DISP_METHOD(L"WebDialog", 3, &ISorvaneCom::WebDialog, L"bstrName", L"pVal")
VL_DISP_METHOD(L"LoadObjectLib", 4, &ISorvaneCom::LoadObjectLib, L"bstrPathName")
VL_END_DISP_MAP()
