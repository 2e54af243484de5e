#pragma once
// IDispatch of a test object whose interface I has a second form, Direct (idirectforms.h):
// the edition chooses, once at the package's start, which table scripts call. With
// Direct = I there is one table.
#include <type_traits>

#include "client/web/ferrund/app/edition.h"
#include "platform/com/dispimpl.h"

template <class I, class Direct = I>
class CEditionDispatchImpl : public Direct {
  static_assert(std::is_base_of_v<I, Direct>, "a form extends the interface it answers for");

 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return UseDirect() ? DispInfoOf<Direct>().GetIDsOfNames(names, count, ids)
                       : DispInfoOf<I>().GetIDsOfNames(names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override {
    if (UseDirect())
      return DispInfoOf<Direct>().Invoke(static_cast<Direct*>(this), id, flags, params, result, excepInfo, argErr);
    return DispInfoOf<I>().Invoke(static_cast<I*>(this), id, flags, params, result, excepInfo, argErr);
  }

 private:
  static bool UseDirect() { return !std::is_same_v<I, Direct> && CurrentEdition().directForms; }
};
