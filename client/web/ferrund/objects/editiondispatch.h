#pragma once
// IDispatch of a test object whose interface I has a second form, Direct (idirectforms.h):
// the edition chooses, once at the package's start, which table scripts call. With
// Direct = I there is one table.
#include <type_traits>

#include "client/web/ferrund/app/edition.h"
#include "platform/com/dispimpl.h"

template <class I, class Direct = I>
class CEditionDispatchImpl : public CDispatchImpl<Direct> {
  static_assert(std::is_base_of_v<I, Direct>, "a form extends the interface it answers for");
  using Base = CDispatchImpl<Direct>;

 public:
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    if (UseDirect()) return Base::GetIDsOfNames(riid, names, count, lcid, ids);
    return DispInfoOf<I>().GetIDsOfNames(names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override {
    if (UseDirect()) return Base::Invoke(id, riid, lcid, flags, params, result, excepInfo, argErr);
    return DispInfoOf<I>().Invoke(static_cast<I*>(this), id, flags, params, result, excepInfo, argErr);
  }

 private:
  static bool UseDirect() { return std::is_same_v<I, Direct> || CurrentEdition().directForms; }
};
