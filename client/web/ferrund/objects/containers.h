#pragma once
// The Page and Frame containers: their accessors create element objects (and a page's
// frames) bound beneath the container's data object; the page's other members do nothing.
#include "client/web/ferrund/app/ferrundids.h"
#include "client/web/ferrund/objects/icontainers.h"
#include "client/web/ferrund/objects/testobject.h"
#include "platform/com/server.h"

// The element accessors both containers have; `source` names the container in errors.
#define VL_ELEMENT_ACCESSORS                                                       \
  STDMETHODIMP Link(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;        \
  STDMETHODIMP WebArea(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;     \
  STDMETHODIMP WebButton(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;   \
  STDMETHODIMP WebCheckBox(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override; \
  STDMETHODIMP WebEdit(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;     \
  STDMETHODIMP WebElement(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;  \
  STDMETHODIMP WebFile(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;     \
  STDMETHODIMP Image(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;       \
  STDMETHODIMP WebList(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;     \
  STDMETHODIMP WebRadio(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;    \
  STDMETHODIMP WebTable(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;

#define VL_FERRUND_NAME_ARGS_NAMED BSTR name, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR

class CFrame : public CComObjectRoot,
               public CDispatchImpl<IFrame>,
               public CSupportErrorInfoImpl<IFrame>,
               public ferrund::CTestObject {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_Frame,    L"Ferrund.Frame", 1,
                                             L"Frame Class", L"Apartment",     LIBID_FerrundLib};
  using Interfaces = InterfaceList<IFrame, ISupportErrorInfo>;
  HRESULT FinalConstruct() { return MakeData(L"Frame"); }
  VL_ELEMENT_ACCESSORS
};

class CPage : public CComObjectRoot,
              public CDispatchImpl<IPage>,
              public CSupportErrorInfoImpl<IPage>,
              public ferrund::CTestObject {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_Page,    L"Ferrund.Page", 1,
                                             L"Page Class", L"Apartment",    LIBID_FerrundLib};
  using Interfaces = InterfaceList<IPage, ISupportErrorInfo>;
  HRESULT FinalConstruct() { return MakeData(L"Page"); }
  VL_ELEMENT_ACCESSORS
  STDMETHODIMP Frame(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) override;
  // Members that do nothing: S_OK, outs null or 0.
  STDMETHODIMP CaptureBitmap(BSTR, LONG, BSTR* pVal) override { return ClearOut(pVal); }
  STDMETHODIMP CheckProperty(BSTR, LONG, BSTR, LONG, LONG) override { return S_OK; }
  STDMETHODIMP Check(BSTR) override { return S_OK; }
  STDMETHODIMP Output(BSTR, LONG, LONG) override { return S_OK; }
  STDMETHODIMP GetROProperty(BSTR, BSTR* pVar) override { return ClearOut(pVar); }
  STDMETHODIMP GetROProperties(IDispatch** pVal) override { return ClearOut(pVal); }
  STDMETHODIMP GetTOProperties(IDispatch** pVal) override { return ClearOut(pVal); }
  STDMETHODIMP GetTOProperty(BSTR, BSTR* pVar) override { return ClearOut(pVar); }
  STDMETHODIMP SetTOProperty(BSTR, BSTR) override { return S_OK; }
  STDMETHODIMP WaitProperty(BSTR, BSTR, LONG, LONG* pSucceed) override { return ClearOut(pSucceed); }
  STDMETHODIMP CheckExist(LONG, LONG* pVal) override { return ClearOut(pVal); }
  STDMETHODIMP Object(IDispatch** pVal) override { return ClearOut(pVal); }
  STDMETHODIMP Open() override { return S_OK; }
  STDMETHODIMP ChildObjects(VL_FERRUND_NAME_ARGS, IDispatch** pVal) override { return ClearOut(pVal); }
  STDMETHODIMP RefreshObject() override { return S_OK; }
  STDMETHODIMP Sync(LONG) override { return S_OK; }
  STDMETHODIMP ToString(BSTR* pBstrString) override { return ClearOut(pBstrString); }
};
