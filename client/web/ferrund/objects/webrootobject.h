#pragma once
// The methods both web packages' root objects share: the top-level test objects and the object
// library. `Root` names the error source (`Root::kSource`) and may forget what a run learnt
// before a library loads (`Root::BeforeLibraryLoad()`).
#include "client/common/log/log.h"
#include "client/web/ferrund/objects/rootobjects.h"
#include "platform/com/object.h"
#include "platform/com/server.h"

template <class Root, class Interface>
class CWebRootObject : public CComObjectRoot, public CDispatchImpl<Interface> {
 public:
  STDMETHODIMP Browser(BSTR name, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch** pVal) override {
    VL_LOG_ENTER();
    return NewRootBrowser(name, Root::kSource, pVal);
  }
  STDMETHODIMP WebDialog(BSTR bstrName, IDispatch** pVal) override {
    VL_LOG_ENTER();
    return NewRootWebDialog(bstrName, Root::kSource, pVal);
  }
  STDMETHODIMP Script(BSTR, IDispatch** pVal) override {
    VL_LOG_ENTER();
    return NewScriptBlock(Root::kSource, pVal);
  }
  STDMETHODIMP LoadObjectLib(BSTR bstrPathName) override {
    VL_LOG_ENTER();
    Root::BeforeLibraryLoad();
    return LoadRootObjectLib(bstrPathName, Root::kSource);
  }

 protected:
  static void BeforeLibraryLoad() {}
};
