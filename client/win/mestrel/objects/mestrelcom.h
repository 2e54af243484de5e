#pragma once
// The root object a run script creates first: it takes the run context (callback window,
// project, user, run type, module and node), loads the object library and hands out the
// top-level Window and Dialog test objects. The context lives in process-wide objects.
#include "client/win/mestrel/app/mestrelids.h"
#include "client/win/mestrel/objects/imestrel.h"
#include "platform/com/object.h"
#include "platform/com/server.h"

class CMestrelCom : public CComObjectRoot,
                    public CDispatchImpl<IMestrelCom>,
                    public CSupportErrorInfoAnswering<E_FAIL, IMestrelCom> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_MestrelCom, L"Mestrel.CMestrelCom", 1, L"CMestrelCom Class", L"Apartment", LIBID_MestrelLib, APPID_Mestrel};
  using Interfaces = InterfaceList<IMestrelCom, ISupportErrorInfo>;

  STDMETHODIMP Window(BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch** pVal) override;
  STDMETHODIMP Dialog(BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch** pVal) override;
  STDMETHODIMP LoadObjectLib(BSTR bstrPathName) override;
  STDMETHODIMP SetCallBackWnd(LONG lCallBackWnd) override;
  STDMETHODIMP SetProjectID(BSTR bstrProjectID) override;
  STDMETHODIMP SetUserID(BSTR bstrUserID) override;
  STDMETHODIMP SetRunType(LONG lRunType) override;
  STDMETHODIMP SetModuleID(BSTR bstrModuleID) override;
  STDMETHODIMP SetNodeID(BSTR bstrNodeID) override;
};
