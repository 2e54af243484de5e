#pragma once
// The root object a script host creates: it loads the object library and hands out the
// top-level test objects. It holds no run context: nobody runs the script but its host.
#include "platform/com/object.h"
#include "platform/com/server.h"
#include "rpa/web/sorvane/root/isorvane.h"
#include "rpa/web/sorvane/root/sorvaneids.h"

class CSorvaneCom : public CComObjectRoot, public CDispatchImpl<ISorvaneCom> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_SorvaneCom, L"Sorvane.SorvaneCom", 1, L"SorvaneCom Class", L"Apartment", LIBID_FerrundLib, APPID_Sorvane};
  using Interfaces = InterfaceList<ISorvaneCom>;

  STDMETHODIMP Browser(BSTR name, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch** pVal) override;
  STDMETHODIMP Script(BSTR bstrInput1, IDispatch** pVal) override;
  STDMETHODIMP WebDialog(BSTR bstrName, IDispatch** pVal) override;
  STDMETHODIMP LoadObjectLib(BSTR bstrPathName) override;
};
