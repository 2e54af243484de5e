#pragma once
// The web dialog: answers the page's JavaScript dialog as its description says.
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/app/ferrundids.h"
#include "client/web/ferrund/objects/iferrund.h"
#include "client/web/ferrund/objects/testobject.h"
#include "platform/com/server.h"

class CWebDialog : public CComObjectRoot, public CDispatchImpl<IWebDialog>, public ferrund::CTestObject {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_WebDialog, nullptr, 0, L"WebDialog Class", L"Apartment", LIBID_FerrundLib, GUID_NULL, true, L"1.0"};
  using Interfaces = InterfaceList<IWebDialog>;
  HRESULT FinalConstruct() { return MakeData(L"WebDialog"); }
  STDMETHODIMP JsClick() override {
    VL_LOG_ENTER();
    return CElementAction::HandleDialog(m_data.get());
  }
};
