#pragma once
// Dispatch metadata in place of type libraries. An interface declares its members once:
//
//   struct ICalculator : IDispatch {
//     STDMETHOD(Add)(LONG a, VARIANT b, LONG* sum) = 0;
//     STDMETHOD(get_Total)(LONG* total) = 0;
//     STDMETHOD(put_Total)(LONG total) = 0;
//   };
//   VL_DEFINE_IID(ICalculator, "{...}")
//   VL_BEGIN_DISP_MAP(ICalculator)
//     VL_DISP_METHOD(L"Add", 1, &ICalculator::Add, L"a", L"[optional] b", L"sum")
//     VL_DISP_PROPGET(L"Total", 2, &ICalculator::get_Total)
//     VL_DISP_PROPPUT(L"Total", 2, &ICalculator::put_Total, L"total")
//   VL_END_DISP_MAP()
//
// and a class implements IDispatch for it by deriving from CDispatchImpl<ICalculator>.
// GetIDsOfNames (case-insensitive) and Invoke work from the table; Invoke converts the
// arguments after the C++ types of the member function:
//   in:   BSTR, LONG, ULONG, LONGLONG, ULONGLONG, BYTE, double, float, VARIANT_BOOL
//         (every `short` is taken as VARIANT_BOOL), VARIANT, IDispatch*, IUnknown* or any
//         other interface pointer (asked for by QueryInterface); a VT_NULL argument is the
//         null BSTR for a BSTR parameter
//   out:  pointers to the same types (BSTR*, LONG*, VARIANT*, IDispatch** ...); the last
//         pointer parameter is the return value, earlier ones are out arguments that the
//         caller passes by reference or leaves out.
// Parameter texts name the parameters and may carry attributes in brackets:
//   [optional]          may be left out: a VARIANT then holds VT_ERROR/DISP_E_PARAMNOTFOUND,
//                       other types get their empty value (null BSTR, 0, null pointer)
//   [defaultvalue(20)]  may be left out, and then has this value (converted to the type)
//   [in] / [out] / [retval]   overrides the direction taken from the type
// A failing member turns into DISP_E_EXCEPTION with EXCEPINFO filled from the thread's
// error information (scode = the member's HRESULT).
#include <cstring>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"

namespace vl {

enum DispParamFlags : unsigned {
  kParamIn = 1,
  kParamOut = 2,
  kParamRetval = 4,
  kParamOptional = 8,
  kParamHasDefault = 16,
};

constexpr size_t kMaxDispParams = 16;

struct DispParamInfo {
  std::wstring name;
  VARTYPE vt = VT_VARIANT;  // the type the member takes (or returns, for out parameters)
  unsigned flags = kParamIn;
  std::shared_ptr<CComVariant> defaultValue;  // with kParamHasDefault
};

struct DispMemberInfo;
// Converts the arguments (in call order; null for one left out), calls the member and
// stores its out values. `badArg` receives the call-order index of an argument that failed
// to convert.
using DispThunk = HRESULT (*)(void* itf, const DispMemberInfo& member, VARIANT* const* args, VARIANT* result,
                              UINT* badArg);

struct DispMemberInfo {
  std::wstring name;
  DISPID id = 0;
  WORD kind = DISPATCH_METHOD;  // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
  std::vector<DispParamInfo> params;
  UINT required = 0;  // arguments a caller must pass
  UINT maximum = 0;   // arguments a caller may pass (all but the return value)
  int retval = -1;    // index of the return-value parameter
  DispThunk thunk = nullptr;
  alignas(void*) unsigned char method[2 * sizeof(void*)] = {};  // the member function pointer
};

// One interface's members, looked up by name and DISPID.
class DispInterfaceInfo {
 public:
  DispInterfaceInfo(const IID& iid, const wchar_t* name, std::initializer_list<DispMemberInfo> members);
  ~DispInterfaceInfo();
  DispInterfaceInfo(const DispInterfaceInfo&) = delete;
  DispInterfaceInfo& operator=(const DispInterfaceInfo&) = delete;

  const IID& Iid() const { return iid_; }
  const std::wstring& Name() const { return name_; }
  const std::vector<DispMemberInfo>& Members() const { return members_; }
  // The member that answers a call with these flags, or null.
  const DispMemberInfo* Find(DISPID id, WORD flags) const;
  BOOL FindName(std::wstring_view name, DISPID* id) const;

  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;
  HRESULT Invoke(void* itf, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                 UINT* argErr) const;

 private:
  struct Index;
  IID iid_;
  std::wstring name_;
  std::vector<DispMemberInfo> members_;
  std::unique_ptr<Index> index_;
};

namespace disp {

// Completes a member's parameter list from its texts; a mismatch with the C++ signature is
// a programming error and ends the process with a message naming the member.
void DescribeParams(DispMemberInfo* member, std::initializer_list<const wchar_t*> texts);
// Stores an out value into the argument the caller passed by reference (or drops it).
void StoreOutValue(VARIANT* arg, VARIANT* value);
// The variant of an optional argument left out.
VARIANT* MissingArgument();

template <class T>
struct Scalar;
#define VL_DISP_SCALAR(T, type, field)                   \
  template <>                                            \
  struct Scalar<T> {                                     \
    static constexpr VARTYPE vt = type;                  \
    static T& Field(VARIANT& v) { return v.field; }      \
    static T Field(const VARIANT& v) { return v.field; } \
  };
VL_DISP_SCALAR(int32_t, VT_I4, lVal)
VL_DISP_SCALAR(uint32_t, VT_UI4, ulVal)
VL_DISP_SCALAR(int64_t, VT_I8, llVal)
VL_DISP_SCALAR(uint64_t, VT_UI8, ullVal)
VL_DISP_SCALAR(int16_t, VT_BOOL, boolVal)
VL_DISP_SCALAR(uint8_t, VT_UI1, bVal)
VL_DISP_SCALAR(double, VT_R8, dblVal)
VL_DISP_SCALAR(float, VT_R4, fltVal)
#undef VL_DISP_SCALAR

template <class T, class = void>
struct IsScalar : std::false_type {};
template <class T>
struct IsScalar<T, std::void_t<decltype(Scalar<T>::vt)>> : std::true_type {};

template <class T, class Enable = void>
struct Arg {
  static_assert(sizeof(T) == 0, "this parameter type is not supported in a dispatch member");
};

template <class T>
struct Arg<T, std::enable_if_t<IsScalar<T>::value>> {
  static constexpr VARTYPE vt = Scalar<T>::vt;
  static constexpr bool out = false;
  struct Holder {
    T value{};
  };
  static HRESULT In(const VARIANT* v, unsigned, Holder& h) {
    if (!v) return S_OK;
    if (v->vt == vt) {
      h.value = Scalar<T>::Field(*v);
      return S_OK;
    }
    CComVariant converted;
    HRESULT hr = VariantChangeType(&converted, v, 0, vt);
    if (SUCCEEDED(hr)) h.value = Scalar<T>::Field(converted);
    return hr;
  }
  static T Pass(Holder& h) { return h.value; }
};

template <>
struct Arg<BSTR> {
  static constexpr VARTYPE vt = VT_BSTR;
  static constexpr bool out = false;
  struct Holder {
    BSTR value = nullptr;  // borrowed from the argument, or `converted`
    CComVariant converted;
  };
  static HRESULT In(const VARIANT* v, unsigned, Holder& h) {
    if (!v || v->vt == VT_NULL) return S_OK;  // null (Python's None) is the null BSTR
    if (v->vt == VT_BSTR) {
      h.value = v->bstrVal;
      return S_OK;
    }
    HRESULT hr = VariantChangeType(&h.converted, v, 0, VT_BSTR);
    if (SUCCEEDED(hr)) h.value = h.converted.bstrVal;
    return hr;
  }
  static BSTR Pass(Holder& h) { return h.value; }
};

template <>
struct Arg<VARIANT> {
  static constexpr VARTYPE vt = VT_VARIANT;
  static constexpr bool out = false;
  struct Holder {
    VARIANT value;  // a shallow copy: the caller keeps ownership
  };
  static HRESULT In(const VARIANT* v, unsigned, Holder& h) {
    h.value = v ? *v : *MissingArgument();
    return S_OK;
  }
  static VARIANT Pass(Holder& h) { return h.value; }
};

template <class I>
struct Arg<I*, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
  static constexpr VARTYPE vt = std::is_base_of_v<IDispatch, I> ? VT_DISPATCH : VT_UNKNOWN;
  static constexpr bool out = false;
  struct Holder {
    CComPtr<I> value;
  };
  static HRESULT In(const VARIANT* v, unsigned, Holder& h) {
    if (!v || v->vt == VT_EMPTY || v->vt == VT_NULL) return S_OK;
    if (v->vt != VT_DISPATCH && v->vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    if (!v->punkVal) return S_OK;
    if constexpr (std::is_same_v<I, IDispatch>) {
      if (v->vt == VT_DISPATCH) {
        h.value = v->pdispVal;
        return S_OK;
      }
    }
    return SUCCEEDED(v->punkVal->QueryInterface(IID_OF(I), reinterpret_cast<void**>(&h.value))) ? S_OK
                                                                                                : DISP_E_TYPEMISMATCH;
  }
  static I* Pass(Holder& h) { return h.value; }
};

template <class T>
struct Arg<T*, std::enable_if_t<IsScalar<T>::value>> {
  static constexpr VARTYPE vt = Scalar<T>::vt;
  static constexpr bool out = true;
  struct Holder {
    T value{};
  };
  static HRESULT In(const VARIANT*, unsigned, Holder&) { return S_OK; }
  static T* Pass(Holder& h) { return &h.value; }
  static void ToVariant(Holder& h, VARIANT* v) {
    v->vt = vt;
    Scalar<T>::Field(*v) = h.value;
  }
};

template <>
struct Arg<BSTR*> {
  static constexpr VARTYPE vt = VT_BSTR;
  static constexpr bool out = true;
  struct Holder {
    CComBSTR value;
  };
  static HRESULT In(const VARIANT*, unsigned, Holder&) { return S_OK; }
  static BSTR* Pass(Holder& h) { return &h.value; }
  static void ToVariant(Holder& h, VARIANT* v) {
    v->vt = VT_BSTR;
    v->bstrVal = h.value.Detach();
  }
};

template <>
struct Arg<VARIANT*> {
  static constexpr VARTYPE vt = VT_VARIANT;
  static constexpr bool out = true;
  struct Holder {
    CComVariant value;
    VARIANT* in = nullptr;  // for an [in] VARIANT*: the caller's argument
  };
  static HRESULT In(const VARIANT* v, unsigned flags, Holder& h) {
    if (!(flags & kParamOut)) h.in = v ? const_cast<VARIANT*>(v) : MissingArgument();
    return S_OK;
  }
  static VARIANT* Pass(Holder& h) { return h.in ? h.in : &h.value; }
  static void ToVariant(Holder& h, VARIANT* v) { h.value.Detach(v); }
};

template <class I>
struct Arg<I**, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
  static constexpr VARTYPE vt = std::is_base_of_v<IDispatch, I> ? VT_DISPATCH : VT_UNKNOWN;
  static constexpr bool out = true;
  struct Holder {
    CComPtr<I> value;
  };
  static HRESULT In(const VARIANT*, unsigned, Holder&) { return S_OK; }
  static I** Pass(Holder& h) { return &h.value; }
  static void ToVariant(Holder& h, VARIANT* v) {
    v->vt = vt;
    if constexpr (std::is_base_of_v<IDispatch, I>) {
      v->pdispVal = static_cast<IDispatch*>(h.value.Detach());
    } else {
      v->punkVal = static_cast<IUnknown*>(h.value.Detach());
    }
  }
};

template <class Method>
struct Call;

template <class C, class... A>
struct Call<HRESULT (C::*)(A...)> {
  using Method = HRESULT (C::*)(A...);
  static_assert(sizeof...(A) <= kMaxDispParams, "too many parameters for a dispatch member");
  static_assert(sizeof(Method) <= sizeof(DispMemberInfo::method), "member function pointer too large");

  static void Describe(DispMemberInfo* m) {
    (m->params.push_back(DispParamInfo{L"", Arg<A>::vt, Arg<A>::out ? unsigned(kParamOut) : unsigned(kParamIn), {}}),
     ...);
  }

  // `itf` is the interface I the table belongs to; C is I or a base of it.
  template <class I>
  static HRESULT Run(void* itf, const DispMemberInfo& m, VARIANT* const* args, VARIANT* result, UINT* badArg) {
    Method method;
    std::memcpy(&method, m.method, sizeof method);
    C* self = static_cast<I*>(itf);
    return RunWith(self, method, m, args, result, badArg, std::index_sequence_for<A...>{});
  }

 private:
  // With no parameters the folds below are empty and leave `result` and `badArg` unused.
  template <size_t... K>
  static HRESULT RunWith(C* self, Method method, const DispMemberInfo& m, VARIANT* const* args,
                         [[maybe_unused]] VARIANT* result, [[maybe_unused]] UINT* badArg, std::index_sequence<K...>) {
    std::tuple<typename Arg<A>::Holder...> holders;
    HRESULT hr = S_OK;
    (void)((Convert<A>(args[K], m.params[K].flags, std::get<K>(holders), K, &hr, badArg)) && ...);
    if (FAILED(hr)) return hr;
    hr = (self->*method)(Arg<A>::Pass(std::get<K>(holders))...);
    if (SUCCEEDED(hr)) (Store<A>(std::get<K>(holders), m, K, args[K], result), ...);
    return hr;
  }

  template <class T>
  static bool Convert(const VARIANT* v, unsigned flags, typename Arg<T>::Holder& h, size_t k, HRESULT* hr,
                      UINT* badArg) {
    *hr = Arg<T>::In(v, flags, h);
    if (FAILED(*hr)) *badArg = static_cast<UINT>(k);
    return SUCCEEDED(*hr);
  }

  template <class T>
  static void Store(typename Arg<T>::Holder& h, const DispMemberInfo& m, size_t k, VARIANT* arg, VARIANT* result) {
    if constexpr (Arg<T>::out) {
      const unsigned flags = m.params[k].flags;
      if (!(flags & kParamOut)) return;
      CComVariant value;
      Arg<T>::ToVariant(h, &value);
      if (flags & kParamRetval) {
        if (result) value.Detach(result);
      } else {
        StoreOutValue(arg, &value);
      }
    }
  }
};

template <class Method>
struct MethodClass {
  static_assert(sizeof(Method) == 0, "a dispatch member must be a method returning HRESULT");
};
template <class C, class... A>
struct MethodClass<HRESULT (C::*)(A...)> {
  using type = C;
};

template <class I, class Method>
DispMemberInfo Member(WORD kind, const wchar_t* name, DISPID id, Method method,
                      std::initializer_list<const wchar_t*> params) {
  static_assert(std::is_base_of_v<IDispatch, I>, "dispatch tables belong to dispatch interfaces");
  static_assert(std::is_base_of_v<typename MethodClass<Method>::type, I>,
                "the member must be a method of the interface (or of one of its bases)");
  DispMemberInfo m;
  m.name = name;
  m.id = id;
  m.kind = kind;
  std::memcpy(m.method, &method, sizeof method);
  m.thunk = &Call<Method>::template Run<I>;
  Call<Method>::Describe(&m);
  DescribeParams(&m, params);
  return m;
}

}  // namespace disp
}  // namespace vl

// The table of interface I, declared once per interface beside it (in its namespace).
#define VL_BEGIN_DISP_MAP(I)                                          \
  inline const ::vl::DispInterfaceInfo& VlDispInfoOf(::VlIidTag<I>) { \
    using VlDispItf = I;                                              \
    static const ::vl::DispInterfaceInfo info(IID_OF(I), L"" #I, {
#define VL_DISP_METHOD(name, id, method, ...) \
  ::vl::disp::Member<VlDispItf>(DISPATCH_METHOD, name, id, method, {__VA_ARGS__}),
#define VL_DISP_PROPGET(name, id, method, ...) \
  ::vl::disp::Member<VlDispItf>(DISPATCH_PROPERTYGET, name, id, method, {__VA_ARGS__}),
#define VL_DISP_PROPPUT(name, id, method, ...) \
  ::vl::disp::Member<VlDispItf>(DISPATCH_PROPERTYPUT, name, id, method, {__VA_ARGS__}),
#define VL_END_DISP_MAP() \
  });                     \
  return info;            \
  }

template <class I>
const vl::DispInterfaceInfo& DispInfoOf() {
  return VlDispInfoOf(VlIidTag<I>{});
}

// IDispatch of interface I, from I's table.
template <class I>
class CDispatchImpl : public I {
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
    return DispInfoOf<I>().GetIDsOfNames(names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                      UINT* argErr) override {
    return DispInfoOf<I>().Invoke(static_cast<I*>(this), id, flags, params, result, excepInfo, argErr);
  }
};
