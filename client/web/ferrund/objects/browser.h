#pragma once
// The Browser test object: opens and closes browser windows of the configured kind, pauses
// the script, sends keys, and hands out the Page objects beneath it.
#include "client/web/ferrund/app/ferrundids.h"
#include "client/web/ferrund/objects/editiondispatch.h"
#include "client/web/ferrund/objects/idirectforms.h"
#include "client/web/ferrund/objects/testobject.h"
#include "platform/com/server.h"

class CBrowser : public CComObjectRoot,
                 public CEditionDispatchImpl<IBrowser, IBrowserDirect>,
                 public CSupportErrorInfoImpl<IBrowser>,
                 public ferrund::CTestObject {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_Browser,    L"Ferrund.Browser", 1,
                                             L"Browser Class", L"Apartment",       LIBID_FerrundLib};
  using Interfaces = InterfaceList<IBrowser, ISupportErrorInfo>;
  HRESULT FinalConstruct() { return MakeData(L"Browser"); }

  STDMETHODIMP Open(BSTR bstrInput1, BSTR bstrInput2) override;
  STDMETHODIMP Close(BSTR bstrProperty, LONG lCloseType, BSTR bstrConstant, LONG lCloseFrom, LONG lMatchType) override;
  STDMETHODIMP CloseAll() override;
  STDMETHODIMP Sleep(BSTR bstrInput1, BSTR bstrInput2) override;
  STDMETHODIMP Key(BSTR bstrKeyName, BSTR bstrKeyValue) override;
  // The direct forms: the URL and the time as they stand.
  STDMETHODIMP Open(BSTR bstrURL) override { return Open(bstrURL, nullptr); }
  STDMETHODIMP Sleep(BSTR bstrTime) override { return Sleep(bstrTime, nullptr); }
  STDMETHODIMP Page(BSTR name, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch** pVal) override;

  // Members that do nothing: S_OK, outs null or 0.
  STDMETHODIMP Back() override { return S_OK; }
  STDMETHODIMP CaptureBitmap(BSTR, LONG, BSTR* pVal) override { return ClearOut(pVal); }
  STDMETHODIMP CaptureClient(BSTR, LONG, BSTR* pVal) override { return ClearOut(pVal); }
  STDMETHODIMP CheckProperty(BSTR, LONG, BSTR, LONG, LONG) override { return S_OK; }
  STDMETHODIMP Check(BSTR) override { return S_OK; }
  STDMETHODIMP Output(BSTR, LONG, LONG) override { return S_OK; }
  STDMETHODIMP ChildObjects(VL_FERRUND_NAME_ARGS, IDispatch** pVal) override { return ClearOut(pVal); }
  STDMETHODIMP Forward() override { return S_OK; }
  STDMETHODIMP FullScreen() override { return S_OK; }
  STDMETHODIMP GetROProperty(BSTR, BSTR* pVar) override { return ClearOut(pVar); }
  STDMETHODIMP GetROProperties(BSTR, IDispatch** pVal) override { return ClearOut(pVal); }
  STDMETHODIMP GetTOProperties(IDispatch** pVal) override { return ClearOut(pVal); }
  STDMETHODIMP GetTOProperty(BSTR, BSTR* pVar) override { return ClearOut(pVar); }
  STDMETHODIMP Home() override { return S_OK; }
  STDMETHODIMP IsSiblingTab(IDispatch*, LONG* bSibling) override { return ClearOut(bSibling); }
  STDMETHODIMP Navigate(BSTR, BSTR, BSTR, BSTR) override { return S_OK; }
  STDMETHODIMP Refresh() override { return S_OK; }
  STDMETHODIMP RefreshObject() override { return S_OK; }
  STDMETHODIMP SetTOProperty(BSTR, BSTR) override { return S_OK; }
  STDMETHODIMP Stop() override { return S_OK; }
  STDMETHODIMP Sync(LONG) override { return S_OK; }
  STDMETHODIMP ToString(BSTR* pBstrString) override { return ClearOut(pBstrString); }
  STDMETHODIMP WaitProperty(BSTR, BSTR, LONG, LONG* pSucceed) override { return ClearOut(pSucceed); }
  STDMETHODIMP Max() override { return S_OK; }
  STDMETHODIMP Min() override { return S_OK; }
  STDMETHODIMP Restore() override { return S_OK; }
  STDMETHODIMP CheckExist(LONG, LONG* pVal) override { return ClearOut(pVal); }
  STDMETHODIMP Object(IDispatch** pVal) override { return ClearOut(pVal); }

 private:
  // Reports the step started.
  void Start();
  // Reports the step done and returns S_OK, or reports it failed and returns `hr` with
  // `why` as error information.
  HRESULT Finish(HRESULT hr, const std::wstring& why = std::wstring());
};
