#pragma once
// The root object a run script creates first: it takes the run context (callback window,
// project, user, module and node ids), loads the object library, hands out the top-level
// test objects and reads and writes the flow data tables of the case being played.
#include "client/web/ferrund/app/ferrundids.h"
#include "client/web/ferrund/objects/iferrund.h"
#include "client/web/ferrund/objects/webrootobject.h"

class CFerrundCom : public CWebRootObject<CFerrundCom, IFerrundCom> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_FerrundCom, L"Ferrund.FerrundCom", 1, L"FerrundCom Class", L"Apartment", LIBID_FerrundLib, APPID_Ferrund};
  using Interfaces = InterfaceList<IFerrundCom>;

  static constexpr const wchar_t* kSource = L"FerrundCom";
  // A new library starts a new run: the answers given to its steps' questions go.
  static void BeforeLibraryLoad();

  STDMETHODIMP SetCallBackWnd(LONG lCallBackWnd) override;
  STDMETHODIMP SetProjectID(BSTR bstrProjectID) override;
  STDMETHODIMP SetUserID(BSTR bstrUserID) override;
  STDMETHODIMP SetModuleID(BSTR bstrModuleID) override;
  STDMETHODIMP SetNodeID(BSTR bstrNodeID) override;
  STDMETHODIMP GetData(BSTR bstrFlowName, BSTR bstrKey, BSTR* pVal) override;
  STDMETHODIMP SetData(BSTR bstrFlowName, BSTR bstrKey, BSTR bstrValue) override;
};
