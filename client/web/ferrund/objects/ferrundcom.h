#pragma once
// The root object a run script creates first: it takes the run context (callback window,
// project, user, module and node ids), loads the object library, hands out the top-level
// test objects and reads and writes the flow data tables of the case being played.
#include "client/web/ferrund/app/ferrundids.h"
#include "client/web/ferrund/objects/iferrund.h"
#include "platform/com/object.h"
#include "platform/com/server.h"

class CFerrundCom : public CComObjectRoot, public CDispatchImpl<IFerrundCom> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_FerrundCom, L"Ferrund.FerrundCom", 1, L"FerrundCom Class", L"Apartment", LIBID_FerrundLib, APPID_Ferrund};
  using Interfaces = InterfaceList<IFerrundCom>;

  STDMETHODIMP Browser(BSTR name, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch** pVal) override;
  STDMETHODIMP Script(BSTR bstrInput1, IDispatch** pVal) override;
  STDMETHODIMP WebDialog(BSTR bstrName, IDispatch** pVal) override;
  STDMETHODIMP LoadObjectLib(BSTR bstrPathName) override;
  STDMETHODIMP SetCallBackWnd(LONG lCallBackWnd) override;
  STDMETHODIMP SetProjectID(BSTR bstrProjectID) override;
  STDMETHODIMP SetUserID(BSTR bstrUserID) override;
  STDMETHODIMP SetModuleID(BSTR bstrModuleID) override;
  STDMETHODIMP SetNodeID(BSTR bstrNodeID) override;
  STDMETHODIMP GetData(BSTR bstrFlowName, BSTR bstrKey, BSTR* pVal) override;
  STDMETHODIMP SetData(BSTR bstrFlowName, BSTR bstrKey, BSTR bstrValue) override;
};
